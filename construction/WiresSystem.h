#pragma once
// Shows which buildings are wired and connected, and the generator hubs they
// run through. The wires tutorial takes the wires over while its flag is set.
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

class GeneratorComponent;

class WiresSystem : public Corvel::GameSystem {
public:
    void OnInit() override;

private:
    void CheckWires();
    void ActivateWire(EObjectType type, bool connected);
    void ActivateTutorWire(EObjectType type, bool connected, bool withGenerator);
    void SetWires(EObjectType type, bool active, bool connected);
    GeneratorComponent* FirstGenerator(EObjectType type) const;
};
