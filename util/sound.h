#pragma once
// Sound: a wave file, and media files (wave, MIDI, MP3, Ogg) played and stopped through the
// platform's multimedia commands. A path that fails the file test plays and stops nothing;
// errors of the platform are not looked at. Nothing waits for a sound to end.

#include <string>

namespace idle {

// Starts the wave file and returns at once; no default sound when it cannot be played.
void PlayWave(const std::string& path);

// Starts or stops the media file, its path quoted as the device name ("play \"path\"" and
// "stop \"path\""). A path holding a double quote itself cannot be quoted and does nothing.
// "play" opens the device by itself; "stop" leaves it open, and a later play goes on from there.
void PlayMedia(const std::string& path);
void StopMedia(const std::string& path);

}  // namespace idle
