#include "platform/audio_player.h"
