// Game controllers reach the game as keys through the window: SDL's own
// virtual controllers are plugged in, pressed and pulled out, and the
// machine's key state shows what the game would read.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "tests/support/game_dir.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/window_comfort.h"

namespace tudo::platform {
namespace {

class WindowPads : public ::testing::Test {
protected:
    void SetUp() override {
        // A virtual controller sends its events with no window to focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        M();
    }
    void TearDown() override {
        CloseComfort(comfort_);
        SDL_Quit();
    }

    // A controller plugged in; its joystick, to move it.
    SDL_Joystick* Plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        const size_t before = comfort_.controllers.size();
        Pump();
        EXPECT_EQ(comfort_.controllers.size(), before + 1) << "the window opened the new controller";
        return SDL_JoystickOpen(index);
    }
    void Pull(SDL_Joystick* stick) {
        // Device numbers shift as pads go; the instance stays.
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickClose(stick);
                EXPECT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
                break;
            }
        Pump();
    }
    // SDL's events for the controllers, through the window's handling.
    void Pump() {
        SDL_Event e;
        for (int round = 0; round < 3; ++round) {
            SDL_GameControllerUpdate();
            while (SDL_PollEvent(&e)) ComfortEvent(comfort_, nullptr, Fit{}, e);
        }
    }
    std::string Held() {
        std::string held;
        Machine& m = M();
        MachineLock hold;
        for (int code : {72, 80, 75, 77, 28, 1})
            if (m.held[code]) held += (held.empty() ? "" : " ") + std::to_string(code);
        return held;
    }

    testing_support::GameDir dir_;
    WindowComfort comfort_;
};

TEST_F(WindowPads, ButtonsAndTheStickAreKeysAndAPulledPadLetsGo) {
    SDL_Joystick* pad = Plug();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_EQ(Held(), "28");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    Pump();
    EXPECT_EQ(Held(), "72 1");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Pump();
    EXPECT_EQ(Held(), "80 77");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    Pump();
    EXPECT_EQ(Held(), "80 77 28");
    // Pulled out with the stick leaning and Start held: all let go.
    Pull(pad);
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(comfort_.controllers.empty());
}

TEST_F(WindowPads, TwoPadsHoldAKeyUntilBothLetGo) {
    SDL_Joystick* first = Plug();
    SDL_Joystick* second = Plug();
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    Pump();
    EXPECT_EQ(Held(), "75");
    Pull(first);
    EXPECT_EQ(Held(), "75");
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    Pump();
    EXPECT_EQ(Held(), "");
    // Plugged in again, a pad works as before.
    SDL_Joystick* again = Plug();
    SDL_JoystickSetVirtualButton(again, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_EQ(Held(), "28");
    Pull(again);
    Pull(second);
    EXPECT_EQ(Held(), "");
}

}  // namespace
}  // namespace tudo::platform
