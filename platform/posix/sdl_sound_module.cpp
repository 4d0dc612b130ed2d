// The sound module's one entry: LoadedSound finds it by this name once the module is open.

#include "idle/platform/posix/loaded_sound.h"
#include "idle/platform/posix/sdl_sound.h"

extern "C" idle::posix::SoundDevice* IDLE_SOUND_MODULE_ENTRY() {
  return new idle::posix::SdlSound();
}
