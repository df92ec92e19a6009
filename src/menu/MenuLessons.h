#pragma once

#include <functional>

// What the menu controller asks of the menu's lessons (the lessons of levels 1, 2 and 3 on the
// level map). The lesson component of the menu scene implements it; a menu without one shows no
// lesson and opens the level prompt at once.
class MenuLessons {
  public:
    virtual void ShowFirstLevelTutorial(std::function<void()> onComplete) = 0;
    virtual void ShowSecondLevelTutorial(std::function<void()> onComplete) = 0;
    virtual void ShowThirdLevelTutorial(std::function<void()> onComplete) = 0;
    virtual void HideTutorial(std::function<void()> onComplete) = 0;
    // A lesson is on screen.
    virtual bool tutorialActive() const = 0;

  protected:
    virtual ~MenuLessons() = default;
};
