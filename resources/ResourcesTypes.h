#pragma once
// Makes the resource components, systems and registry sources known.
void RegisterResourcesTypes();
