/*
 * Drives wave and MCI sound through PosixSystem against SDL's disk driver, and judges playback by
 * the samples that reach a file. Each SoundTest case has its own temporary folder, raw output path
 * and PosixSystem, and SetUp sets the driver before a sound can open the device. The usual path is
 * to write a tone, send a call or command, wait for quiet, close the audio and read the raw file.
 * The driver settings are environment variables of the whole process, so a later setting replaces
 * an earlier one. The command splitter is tested by itself, without a device.
 */
#include "idle/platform/posix/sdl_sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "idle/platform/posix/posix_system.h"
#include "idle/platform/posix/test_support.h"

namespace idle::posix {
namespace {

using testing::HasSound;
using testing::TempFolder;
using testing::WriteBytes;

TEST(MciCommand, WordsSplitAtBlanksAndQuotesHoldThem) {
  const struct {
    const char* name;
    const char* command;
    std::vector<std::string> expected;
  } kCases[] = {
      {"plain", "play a.mid", {"play", "a.mid"}},
      {"quoted path with blanks",
       "play \"/music/my song.mid\" wait",
       {"play", "/music/my song.mid", "wait"}},
      {"unquoted path with blanks splits",
       "play /music/my song.mid",
       {"play", "/music/my", "song.mid"}},
      {"extra blanks", "  stop   x  ", {"stop", "x"}},
      {"tabs and line ends separate too", "play\ta.mid\r\n", {"play", "a.mid"}},
      {"unterminated quote runs to the end", "play \"a b", {"play", "a b"}},
      {"empty", "", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(SplitMciCommand(c.command), c.expected) << c.name;
}

// Sound through SDL's disk driver, which writes what is mixed to a file.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseDiskAudio(raw_); }

  // Lets what plays end, closes the device so that all of it is in the file, and tells
  // whether sound came out.
  bool SoundCameOut() {
    // Thirty seconds only bounds a hang, far above the length of the tones played. A timeout is
    // recorded as a failure, yet the device is still closed and the file still read.
    EXPECT_TRUE(system_.WaitUntilQuiet(30));
    system_.CloseAudio();
    return HasSound(raw_);
  }

  // Sends the command with a zeroed reply buffer, so a command that writes nothing leaves an empty
  // reply. `reply` is overwritten even when the command fails.
  MCIERROR Mci(const std::string& command, std::string* reply = nullptr) {
    char buffer[64] = {};
    MCIERROR error = system_.mciSendStringA(command.c_str(), buffer, sizeof buffer, 0);
    if (reply != nullptr) *reply = buffer;
    return error;
  }

  // The order of these members counts: raw_ is built from folder_, and destruction runs in
  // reverse, so system_ is gone before the folder with its output is removed.
  TempFolder folder_;
  std::string raw_ = folder_ / "out.raw";
  PosixSystem system_;
};

TEST_F(SoundTest, WaveSoundPlaysAndReturnsAtOnce) {
  std::string wave = folder_ / "tone.wav";
  WriteBytes(wave, testing::ToneWave(0.3));
  ASSERT_EQ(system_.sndPlaySoundA(wave.c_str(), SND_ASYNC | SND_NODEFAULT), 1);
  // Returned while the sound still plays: it is not quiet until the tone has gone out.
  EXPECT_TRUE(SoundCameOut());
}

TEST_F(SoundTest, WaveSoundOfAFileThatIsNoSoundPlaysNothing) {
  std::string junk = folder_ / "junk.wav";
  WriteBytes(junk, "not a sound at all");
  EXPECT_EQ(system_.sndPlaySoundA(junk.c_str(), SND_ASYNC | SND_NODEFAULT), 0);
  const std::string empty = folder_ / "empty.wav";  // once left the mixer's reader open
  WriteBytes(empty, "");
  EXPECT_EQ(system_.sndPlaySoundA(empty.c_str(), SND_ASYNC | SND_NODEFAULT), 0);
  // Sent without Mci() so that there is no reply buffer at all, only null and a size of 0.
  EXPECT_EQ(system_.mciSendStringA(("play \"" + empty + "\"").c_str(), nullptr, 0, 0),
            MCIERR_CANNOT_LOAD_DRIVER);
  EXPECT_EQ(system_.sndPlaySoundA((folder_ / "missing.wav").c_str(), SND_ASYNC), 0);
  // A raw file that was never made reads as empty, so it counts as no sound just as a file of
  // silence does.
  EXPECT_FALSE(SoundCameOut());
}

TEST_F(SoundTest, MciPlaysWaveMidiOggAndMp3) {
  std::string wave = folder_ / "tone.wav";
  WriteBytes(wave, testing::ToneWave(0.3));
  std::string midi = folder_ / "note.mid";
  WriteBytes(midi, testing::OneNoteMidi());
  std::string ogg = folder_ / "tone.ogg";
  ASSERT_TRUE(testing::WriteToneOgg(ogg, 0.3));
  std::string mp3 = folder_ / "tone.mp3";
  ASSERT_TRUE(testing::WriteToneMp3(mp3, 0.3));
  for (const std::string& path : {wave, midi, ogg, mp3}) {
    // The extension keeps its dot, so tone.wav goes to ".wav.raw" and note.mid to ".mid.raw". With
    // a file for each format, the sound of one cannot pass for that of another.
    std::string raw = folder_ / (std::filesystem::path(path).extension().string() + ".raw");
    testing::UseDiskAudio(raw);
    EXPECT_EQ(Mci("play \"" + path + "\""), 0u) << path;
    EXPECT_TRUE(system_.WaitUntilQuiet(30)) << path;
    // Closing also makes the next round open the device anew, which is when its own raw path takes
    // effect.
    system_.CloseAudio();
    EXPECT_TRUE(HasSound(raw)) << path;
  }
}

TEST_F(SoundTest, StopKeepsTheDeviceOpenAndStopped) {
  std::string wave = folder_ / "long tone.wav";  // a blank in the path
  // The disk driver runs some twenty times faster than real time, so five seconds of tone last
  // about a quarter of a second, enough for the status query to find it still playing.
  WriteBytes(wave, testing::ToneWave(5));
  ASSERT_EQ(Mci("play \"" + wave + "\""), 0u);
  ASSERT_EQ(Mci("stop \"" + wave + "\""), 0u);
  std::string mode;
  ASSERT_EQ(Mci("status \"" + wave + "\" mode", &mode), 0u);
  EXPECT_EQ(mode, "stopped");
  // A limit of zero leaves the tone no time to run out, so the quiet comes from the stop.
  EXPECT_TRUE(system_.WaitUntilQuiet(0)) << "a stopped device is quiet";
  ASSERT_EQ(Mci("play \"" + wave + "\""), 0u);
  ASSERT_EQ(Mci("status \"" + wave + "\" mode", &mode), 0u);
  EXPECT_EQ(mode, "playing");
  EXPECT_EQ(Mci("close \"" + wave + "\""), 0u);
  // After stop the name was still known and had a mode; after close the same query fails.
  EXPECT_EQ(Mci("status \"" + wave + "\" mode", &mode), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(SoundTest, CommandWordsAreReadWithoutRegardToCase) {
  std::string wave = folder_ / "tone.wav";
  WriteBytes(wave, testing::ToneWave(5));
  // Only the command's own words change case here; the path is spelled the same way throughout.
  ASSERT_EQ(Mci("PLAY \"" + wave + "\" Notify"), 0u);
  std::string mode;
  ASSERT_EQ(Mci("Status \"" + wave + "\" MODE", &mode), 0u);
  EXPECT_EQ(mode, "playing");
  EXPECT_EQ(Mci("close All"), 0u);
  EXPECT_EQ(Mci("status \"" + wave + "\" mode", &mode), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(SoundTest, CommandsThatNameNoPlayableDevicePlayNothing) {
  // The blank matters to the first row below: unquoted, the path splits into "my" under the folder
  // and a separate word "tone.wav", so no word names the file written here.
  std::string wave = folder_ / "my tone.wav";
  WriteBytes(wave, testing::ToneWave(0.3));
  const struct {
    const char* name;
    std::string command;
    MCIERROR expected;
  } kCases[] = {
      {"unquoted path with a blank names the wrong device", "play " + wave, MCIERR_BASE + 3},
      {"missing file", "play \"" + folder_ / "missing.mid" + "\"", MCIERR_BASE + 19},
      {"stop of a device never opened", "stop \"" + wave + "\"", MCIERR_INVALID_DEVICE_NAME},
      {"no device name", "play", MCIERR_MISSING_DEVICE_NAME},
      {"unknown command", "eject \"" + wave + "\"", MCIERR_UNRECOGNIZED_COMMAND},
  };
  for (const auto& c : kCases) EXPECT_EQ(Mci(c.command), c.expected) << c.name;
  EXPECT_FALSE(SoundCameOut());
}

// What the process writes to standard error while `body` runs, at the level of the descriptor,
// where the audio libraries write.
std::string StandardErrorOf(const std::function<void()>& body, const std::string& file) {
  // Text already buffered must go to the real standard error before the descriptor is switched, or
  // it would land in the capture.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // From here descriptor 2 refers to the file by itself, so `capture` can be closed; `saved` keeps
  // the real one open for the way back.
  dup2(capture, STDERR_FILENO);
  close(capture);
  body();
  // Flushed before the switch back, so that what `body` left in the buffer is captured and not
  // shown.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return testing::ReadBytes(file);
}

// Without a device the sounds fail; the program says so in one line, once, and the audio
// libraries' own words (ALSA's, here without its configuration) stay unwritten.
TEST_F(SoundTest, WithoutAnAudioDeviceNothingPlaysAndOneLineSaysSo) {
  std::string wave = folder_ / "tone.wav";
  WriteBytes(wave, testing::ToneWave(0.3));
  // The order of the drivers counts: the first failure writes the process's one line, and the
  // second must then find it already said.
  for (const char* driver : {"alsa", "no-such-driver"}) {
    // Replaces the disk driver that SetUp chose.
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("ALSA_CONFIG_PATH", (folder_ / "no-alsa.conf").c_str(), 1);
    const std::string said = StandardErrorOf(
        [&] {
          EXPECT_EQ(system_.sndPlaySoundA(wave.c_str(), SND_ASYNC | SND_NODEFAULT), 0);
          EXPECT_EQ(Mci("play \"" + wave + "\""), MCIERR_HARDWARE);
          EXPECT_TRUE(system_.WaitUntilQuiet(0));
        },
        folder_ / "stderr.txt");
    unsetenv("ALSA_CONFIG_PATH");
    if (std::string(driver) == "alsa") {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // text begins with the prefix.
      EXPECT_EQ(said.rfind("idle: no sound device, so no sound plays (", 0), 0u) << said;
      // A single line end proves both that the second failing call added nothing and that no
      // library wrote a line of its own.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_EQ(said, "") << "once for the process";
    }
  }
  EXPECT_FALSE(std::filesystem::exists(raw_));
}

}  // namespace
}  // namespace idle::posix
