/*
 * Holds one callback for the whole program and passes connect requests on to it; a later
 * registration replaces the earlier one.
 */
#include "progression/TutorIncomeConnector.h"

#include "engine/core/Log.h"

#include <utility>

namespace {

// A local static is built on first use, whatever the start-up order of other files.
TutorIncomeConnector& Connector() {
    static TutorIncomeConnector connector;
    return connector;
}

} // namespace

void SetTutorIncomeConnector(TutorIncomeConnector connector) {
    Connector() = std::move(connector);
}

void ConnectTutorIncome(Corvel::GameData& game, EObjectType type) {
    if (!Connector()) {
        engine::Log::Error("Wire tutorial: nothing can connect the " + EnumName(type) +
                           " building (no income connector registered)");
        return;
    }
    Connector()(game, type);
}
