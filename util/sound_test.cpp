/*
 * Plays and stops real sound files and judges the result in two ways: by the samples that SDL's
 * disk driver writes to a file, and by the traced calls to the platform's sound functions. The
 * order matters in each test that listens: the output file is chosen first, then the sound is
 * started, waited for, and the audio closed before the file is examined.
 */
#include "idle/util/sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "idle/platform/system.h"
#include "idle/platform/trace.h"
#include "idle/testing/real_system.h"

namespace idle {
namespace {

using posix::testing::HasSound;
using posix::testing::WriteBytes;

// Sound through SDL's disk driver, which writes what is mixed to a file.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { posix::testing::UseDiskAudio(raw_); }

  // Playing returns at once, so this waits for the sound to end. The device is closed before the
  // file is read, so that the output is complete.
  bool SoundCameOut() {
    EXPECT_TRUE(system_.WaitUntilQuiet(30));
    system_.CloseAudio();
    return HasSound(raw_);
  }

  std::string Wave(const std::string& name) {
    WriteBytes(folder_ / name, posix::testing::ToneWave(0.3));
    return folder_ / name;
  }

  posix::testing::TempFolder folder_;
  std::string raw_ = folder_ / "out.raw";
  RealSystem system_;
  TraceCapture capture_;
};

TEST_F(SoundTest, PlayWavePlaysWithoutWaiting) {
  std::string wave = Wave("tone.wav");
  PlayWave(wave);
  auto calls = capture_.Of("sndPlaySoundA");
  ASSERT_EQ(calls.size(), 1u);
  // The flags are 1 for SND_ASYNC and 2 for SND_NODEFAULT, together 3.
  EXPECT_EQ(calls[0].arguments, TraceText(wave) + ", 3") << "SND_ASYNC | SND_NODEFAULT";
  EXPECT_TRUE(SoundCameOut());
}

TEST_F(SoundTest, AFileThatFailsTheFileTestPlaysNothing) {
  if (!posix::testing::KeepsUserXattrs(folder_.path())) {
    GTEST_SKIP() << "the file system of " << folder_.path()
                 << " keeps no user extended attributes, where hidden lives";
  }
  std::string hidden = Wave("hidden.wav");
  posix::testing::SetDosAttrib(hidden, "0x2");
  // The hidden file holds a playable tone, so only the file test can keep it silent.
  for (const std::string& path : {folder_ / "missing.wav", hidden, std::string()}) {
    PlayWave(path);
    PlayMedia(path);
    StopMedia(path);
  }
  EXPECT_TRUE(capture_.Of("sndPlaySoundA").empty());
  EXPECT_TRUE(capture_.Of("mciSendStringA").empty());
  EXPECT_FALSE(SoundCameOut());
}

TEST_F(SoundTest, PlayMediaQuotesThePathAndPlaysMidiOggAndMp3) {
  std::string midi = folder_ / "a tune.mid";  // a blank in the path
  WriteBytes(midi, posix::testing::OneNoteMidi());
  std::string ogg = folder_ / "tone.ogg";
  ASSERT_TRUE(posix::testing::WriteToneOgg(ogg, 0.3));
  std::string mp3 = folder_ / "tone.mp3";
  ASSERT_TRUE(posix::testing::WriteToneMp3(mp3, 0.3));
  for (const std::string& path : {midi, ogg, mp3}) {
    // Each format gets an output file of its own, so that the sound of one cannot pass for that of
    // another.
    std::string raw = path + ".raw";
    posix::testing::UseDiskAudio(raw);
    PlayMedia(path);
    EXPECT_TRUE(system_.WaitUntilQuiet(30)) << path;
    // Closing here lets the next round open the device on its new output file.
    system_.CloseAudio();
    EXPECT_TRUE(HasSound(raw)) << path;
  }
  auto calls = capture_.Of("mciSendStringA");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].arguments, TraceText("play \"" + midi + "\"") + ", 0, 0");
  EXPECT_EQ(calls[0].result, "0");
}

TEST_F(SoundTest, StopMediaStopsTheDevice) {
  // Five seconds, so that the tone would still be playing at the check below if the stop had no
  // effect.
  WriteBytes(folder_ / "long.wav", posix::testing::ToneWave(5));
  std::string wave = folder_ / "long.wav";
  PlayMedia(wave);
  StopMedia(wave);
  auto calls = capture_.Of("mciSendStringA");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].arguments, TraceText("stop \"" + wave + "\"") + ", 0, 0");
  EXPECT_EQ(calls[1].result, "0");
  EXPECT_TRUE(system_.WaitUntilQuiet(0)) << "nothing plays once stopped";
}

TEST_F(SoundTest, APathHoldingADoubleQuoteSendsNoCommand) {
  std::string quoted = Wave("say \"hi\".wav");
  // The file exists and passes the file test, which leaves the quote in its name as the only
  // reason to send nothing.
  ASSERT_TRUE(std::filesystem::exists(quoted));
  PlayMedia(quoted);
  StopMedia(quoted);
  EXPECT_TRUE(capture_.Of("mciSendStringA").empty());
}

}  // namespace
}  // namespace idle
