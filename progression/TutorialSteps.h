#pragma once
// The game's tutorial step kinds. A mission step waits for the mission chain
// and never ends by itself; the test steps end while an input is held.
#include "progression/tutorial/TutorialStep.h"

class MissionStep : public Snippets::Tutorial::TutorialStep {
public:
    void OnUpdate() override {}
    void OnBegin() override {}
    void OnComplete() override {}
};

class TestStep1 : public Snippets::Tutorial::TutorialStep {
public:
    void OnUpdate() override;
    void OnBegin() override {}
    void OnComplete() override {}
};

class TestStep2 : public Snippets::Tutorial::TutorialStep {
public:
    void OnUpdate() override;
    void OnBegin() override {}
    void OnComplete() override {}
};

class TestStep3 : public Snippets::Tutorial::TutorialStep {
public:
    void OnUpdate() override;
    void OnBegin() override {}
    void OnComplete() override {}
};
