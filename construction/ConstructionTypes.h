#pragma once
// Makes the construction and economy components, systems and their registry sources known.
void RegisterConstructionTypes();
