#pragma once
// Content types of the economy: exchange, mill upgrades, helper purchase and the elevator.
void RegisterEconomyTypes();
