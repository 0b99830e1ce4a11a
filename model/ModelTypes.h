#pragma once
// Makes the model's content types and shared records known to the engine and
// the framework. Call once before loading content (repeat calls are harmless).
void RegisterModelTypes();
