// SPDX-License-Identifier: MIT
// app_commands_test.cpp -- the player's commands through the game on the window back end: the
// table of keys and pad buttons and the settings file's lines that change it, and the game's
// handler of each command (the Escape question, the sound's level, full screen, the help card)
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "model/mainm.h"
#include "platform/dinput.h"
#include "platform/player.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/testing/testing.h"
#include "render/directx.h"
#include "tests/harness.h"

namespace {

using namespace MainM;

struct KeyCase {
    SDL_Keycode key;
    uint16_t modifiers;
    Command command;
};

// The game's handler on the window back end, each command as the player's keys bring it.
class CommandsTest : public Harness::WindowGameTest {
  protected:
    void SetUp() override {
        Harness::WindowGameTest::SetUp();
        Testing::WindowProbe::SetEventClock([this] { return now_; });
        InitDirectX();
    }
    // The intake, the commands done, and the next intake that answers them, as the game's loop
    // takes them.
    static void Play() {
        DoEvents();
        TakePlayerCommands();
        DoEvents();
    }
    static void Key(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
        Testing::WindowProbe::PushKeyCode(key, modifiers, true);
        Testing::WindowProbe::PushKeyCode(key, modifiers, false);
        Play();
    }
    // The command a key pressed and let go of gives the game (Nothing: none).
    static Command Given(SDL_Keycode key, uint16_t modifiers) {
        Testing::WindowProbe::PushKeyCode(key, modifiers, true);
        Testing::WindowProbe::PushKeyCode(key, modifiers, false);
        DoEvents();
        PlayerCommand first;
        if (!TakePlayerCommand(first)) return Command::Nothing;
        PlayerCommand more;
        while (TakePlayerCommand(more)) ADD_FAILURE() << "one key gave two commands";
        Read();  // the buttons the key pressed let go of
        return first.command;
    }
    static void ExpectKeys(const std::vector<KeyCase>& keys) {
        for (const KeyCase& k : keys)
            EXPECT_EQ(Given(k.key, k.modifiers), k.command)
                << SDL_GetKeyName(k.key) << " with " << k.modifiers;
    }
    static Command GivenByPad(int32_t button) {
        // A pad is read as levels: the button is down for one intake at least.
        Testing::WindowProbe::PadButton(button, true);
        DoEvents();
        Testing::WindowProbe::PadButton(button, false);
        DoEvents();
        PlayerCommand first;
        if (!TakePlayerCommand(first)) return Command::Nothing;
        Read();
        return first.command;
    }
    uint32_t now_ = 50000;
};

TEST_F(CommandsTest, TheGamesOwnKeysAndPadButtons) {
    // Every name of the game's own table is one SDL knows: written as the settings file's
    // lines, none gives a warning.
    std::string lines;
    for (const Binding& row : DefaultBindings)
        lines += std::string("key.") + row.name + "=" + row.keys + "\npad." + row.name + "=" +
                 row.pad + "\n";
    std::vector<std::string> warnings;
    (void)ParseSettings(lines, "own.conf", warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    ExpectKeys({
        {SDLK_LEFT, KMOD_NONE, Command::Left},
        {SDLK_LEFT, KMOD_LALT, Command::Left},
        {SDLK_KP_4, KMOD_NONE, Command::Left},
        {SDLK_DOWN, KMOD_NONE, Command::Down},
        {SDLK_RETURN, KMOD_NONE, Command::Click},
        {SDLK_RETURN, KMOD_LCTRL, Command::Click},
        {SDLK_KP_ENTER, KMOD_NONE, Command::Click},
        {SDLK_SPACE, KMOD_NONE, Command::Click},
        {SDLK_RETURN, KMOD_LALT, Command::FullScreen},
        {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, Command::FullScreen},
        {SDLK_KP_ENTER, KMOD_RALT, Command::FullScreen},
        {SDLK_F11, KMOD_NONE, Command::FullScreen},
        {SDLK_m, KMOD_NONE, Command::Mute},
        {SDLK_m, KMOD_LSHIFT, Command::Mute},
        {SDLK_m, KMOD_LALT, Command::Nothing},
        {SDLK_AUDIOMUTE, KMOD_NONE, Command::SoundOff},
        {SDLK_MUTE, KMOD_NONE, Command::SoundOff},
        {SDLK_MINUS, KMOD_NONE, Command::Quieter},
        {SDLK_KP_MINUS, KMOD_NONE, Command::Quieter},
        {SDLK_VOLUMEDOWN, KMOD_NONE, Command::Quieter},
        {SDLK_PLUS, KMOD_NONE, Command::Louder},
        {SDLK_EQUALS, KMOD_LSHIFT, Command::Louder},
        {SDLK_KP_PLUS, KMOD_NONE, Command::Louder},
        {SDLK_VOLUMEUP, KMOD_NONE, Command::Louder},
        {SDLK_ESCAPE, KMOD_NONE, Command::End},
        {SDLK_q, KMOD_NONE, Command::Nothing},
        {SDLK_TAB, KMOD_NONE, Command::Nothing},
        {SDLK_n, KMOD_NONE, Command::NewGame},
        {SDLK_n, KMOD_LCTRL, Command::NewGame},
        {SDLK_n, KMOD_LALT, Command::Nothing},
        {SDLK_F2, KMOD_NONE, Command::NewGame},
        {SDLK_F2, KMOD_RALT, Command::Nothing},
        {SDLK_q, KMOD_LCTRL, Command::Quit},
        {SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, Command::Quit},
        {SDLK_q, KMOD_LCTRL | KMOD_RALT, Command::Nothing},
        {SDLK_q, KMOD_LALT, Command::Nothing},
        {SDLK_w, KMOD_RCTRL, Command::Quit},
        {SDLK_w, KMOD_NONE, Command::Nothing},
        {SDLK_F1, KMOD_NONE, Command::Help},
        {SDLK_QUESTION, KMOD_NONE, Command::Help},
    });

    if (!Testing::WindowProbe::AttachPad()) GTEST_SKIP() << "SDL has no virtual gamepad here";
    DoEvents();
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_A), Command::Click);
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_BACK), Command::End);
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_START), Command::FullScreen);
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_DPAD_UP), Command::Up);
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_Y), Command::NewGame);
    for (int32_t b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_GUIDE,
                      SDL_CONTROLLER_BUTTON_LEFTSHOULDER})
        EXPECT_EQ(GivenByPad(b), Command::Nothing) << "nothing else on the pad acts";
    Testing::WindowProbe::DetachPad();
}

// key.NAME and pad.NAME lines put their keys in place of the command's own, and take them from
// whatever else they were bound to; a line with a name SDL does not know is the file's ordinary
// warning and is left out, the other lines still counting; the lines are written back as read.
TEST_F(CommandsTest, TheSettingsFileRebindsKeysAndPadButtons) {
    const std::string text =
        "volume=40\n"
        "key.mute = F5\n"
        "key.click=Space, Comma, ctrl+Keypad 5\n"
        "key.quit=Escape\n"
        "key.help=\n"
        "pad.click=b\n"
        "key.newgame=Nokey\n"
        "key.dance=Space\n"
        "pad.end=zz\n"
        "key.louder=+\n"
        "key.louder=F8\n";
    std::vector<std::string> warnings;
    const Settings settings = ParseSettings(text, "p.conf", warnings);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "p.conf:7: 'key.newgame=Nokey': no key is called 'Nokey'",
                            "p.conf:8: 'key.dance=Space': no command is called 'dance'",
                            "p.conf:9: 'pad.end=zz': no pad button is called 'zz'",
                        }));
    EXPECT_EQ(settings.sound.volume, 40) << "the other lines still count";
    ASSERT_EQ(settings.bindings.size(), 6u);
    EXPECT_EQ(settings.bindings.back(), (Rebinding{Command::Louder, false, "F8"}))
        << "a later line takes the place of an earlier one";
    const std::string written = FormatSettings(settings);
    EXPECT_NE(written.find("\nkey.click=Space, Comma, ctrl+Keypad 5\n"), std::string::npos)
        << written;
    std::vector<std::string> again;
    EXPECT_EQ(ParseSettings(written, "p.conf", again), settings);
    EXPECT_TRUE(again.empty());

    KeepSettings("", settings);
    ExpectKeys({
        {SDLK_F5, KMOD_NONE, Command::Mute},
        {SDLK_m, KMOD_NONE, Command::Nothing},
        {SDLK_SPACE, KMOD_NONE, Command::Click},
        {SDLK_COMMA, KMOD_NONE, Command::Click},
        {SDLK_KP_5, KMOD_NONE, Command::Nothing},
        {SDLK_KP_5, KMOD_RCTRL, Command::Click},
        {SDLK_RETURN, KMOD_NONE, Command::Nothing},
        {SDLK_RETURN, KMOD_LALT, Command::FullScreen},
        {SDLK_ESCAPE, KMOD_NONE, Command::Quit},
        {SDLK_q, KMOD_LCTRL, Command::Nothing},
        {SDLK_F1, KMOD_NONE, Command::Nothing},
        {SDLK_n, KMOD_NONE, Command::NewGame},
        {SDLK_F8, KMOD_NONE, Command::Louder},
        {SDLK_PLUS, KMOD_NONE, Command::Nothing},
    });
    if (!Testing::WindowProbe::AttachPad()) GTEST_SKIP() << "SDL has no virtual gamepad here";
    DoEvents();
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_B), Command::Click);
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_A), Command::Nothing);
    EXPECT_EQ(GivenByPad(SDL_CONTROLLER_BUTTON_BACK), Command::End);
    Testing::WindowProbe::DetachPad();
}

// A binding from the player's settings file reaches the game's handler: F5 mutes, and the
// change is written to the file with the binding kept; M, its own key no more, does nothing.
TEST_F(CommandsTest, AKeyTheSettingsFileBindsReachesTheHandler) {
    const std::string path = Harness::WorkDir() + "/config/pelloran/pelloran.conf";
    std::filesystem::create_directories(Harness::WorkDir() + "/config/pelloran");
    { std::ofstream(path) << "key.mute=F5\nvolume=70\n"; }
    const Settings kept = ReadSettings(path);
    SetSoundLevel(kept.sound);
    KeepSettings(path, kept);
    Key(SDLK_m);
    EXPECT_TRUE(CurrentSoundLevel().on) << "M still mutes";
    Key(SDLK_F5);
    EXPECT_FALSE(CurrentSoundLevel().on);
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), "Sound off");
    const std::string written = Harness::FileText(path).value_or("");
    EXPECT_NE(written.find("\nsound=off\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nkey.mute=F5\n"), std::string::npos) << written;
    Key(SDLK_MINUS);
    EXPECT_EQ(CurrentSoundLevel(), (SoundLevel{true, 60}));
    EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), "Volume 60 %");
}

// Escape asks; a second Escape within two seconds ends the game as the window's close does; a
// later one asks again. The question's time runs on the events' own clock, which may wrap.
TEST_F(CommandsTest, EscapeAsksAndASecondPressWithinTwoSecondsEnds) {
    struct Case {
        const char* name;
        uint32_t first, second;
        bool ends;
    };
    const Case cases[] = {
        {"within its time", 1000, 2999, true},
        {"too late: asked again", 1000, 3000, false},
        {"across the clock's wrap", 0xFFFFFF00u, 0x100u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetCommands();
        DoCommand(PlayerCommand{Command::End, c.first, false});
        DoEvents();
        EXPECT_EQ(Testing::WindowProbe::NoticeShowing(), EndQuestionNotice);
        EXPECT_EQ(Read().buttons[1], 0);
        DoCommand(PlayerCommand{Command::End, c.second, false});
        EXPECT_EQ(Read().buttons[1] != 0, c.ends);
        if (c.ends) {
            LetGoOfTheWindow();
            InitDirectX();
        }
    }
}

// Held keys repeat: the volume steps again, nothing else does (full screen would flicker).
TEST_F(CommandsTest, OnlyTheVolumeStepsAgainWhileItsKeyIsHeld) {
    SetSoundLevel(SoundLevel{true, 100});
    DoCommand(PlayerCommand{Command::Quieter, now_, false});
    DoCommand(PlayerCommand{Command::Quieter, now_, true});
    EXPECT_EQ(CurrentSoundLevel().volume, 80);
    DoCommand(PlayerCommand{Command::Mute, now_, true});
    DoCommand(PlayerCommand{Command::FullScreen, now_, true});
    DoCommand(PlayerCommand{Command::Help, now_, true});
    DoEvents();
    EXPECT_TRUE(CurrentSoundLevel().on);
    EXPECT_TRUE(Testing::WindowProbe::IsFullScreenDesktop());
    EXPECT_NE(Testing::WindowProbe::NoticeShowing(), HelpCard);
    DoCommand(PlayerCommand{Command::FullScreen, now_, false});
    DoEvents();
    EXPECT_FALSE(Testing::WindowProbe::IsFullScreenDesktop());
}

TEST(SoundLevelKeys, MuteTogglesAndTheVolumeStepsWithinItsRange) {
    struct Case {
        const char* name;
        SoundLevel from;
        LevelChange change;
        SoundLevel to;
        const char* notice;
    };
    const Case cases[] = {
        {"M turns it off", {true, 100}, LevelChange::Toggle, {false, 100}, "Sound off"},
        {"M turns it on again", {false, 40}, LevelChange::Toggle, {true, 40}, "Sound on"},
        {"the mute key only mutes", {false, 40}, LevelChange::Off, {false, 40}, "Sound off"},
        {"minus from full", {true, 100}, LevelChange::Quieter, {true, 90}, "Volume 90 %"},
        {"minus stops at 0", {true, 0}, LevelChange::Quieter, {true, 0}, "Volume 0 %"},
        {"plus stops at 100", {true, 100}, LevelChange::Louder, {true, 100}, "Volume 100 %"},
        {"plus turns the sound on", {false, 50}, LevelChange::Louder, {true, 60}, "Volume 60 %"},
        {"a kept 55 goes down to a step",
         {true, 55},
         LevelChange::Quieter,
         {true, 50},
         "Volume 50 %"},
        {"and up to one", {true, 55}, LevelChange::Louder, {true, 60}, "Volume 60 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundLevel to = Changed(c.from, c.change);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(LevelNotice(c.from, to), c.notice);
    }
}

}  // namespace
