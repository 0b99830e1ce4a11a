#pragma once
// The end of the wire tutorial connects the first income building of a type.
// Income buildings belong to the construction library, which links after this
// one, so it hands over the operation from its registration function.
#include "model/GameEnums.h"

#include <functional>

namespace Corvel {
class GameData;
} // namespace Corvel

using TutorIncomeConnector = std::function<void(Corvel::GameData& game, EObjectType type)>;

void SetTutorIncomeConnector(TutorIncomeConnector connector);
// Logs an error when no connector was handed over.
void ConnectTutorIncome(Corvel::GameData& game, EObjectType type);
