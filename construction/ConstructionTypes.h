#pragma once
// Makes the construction components, systems and their registry sources known.
void RegisterConstructionTypes();
