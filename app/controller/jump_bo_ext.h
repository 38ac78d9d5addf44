#pragma once

#include "bo/jump_bo.h"

class PlayService;

// Following a navigation target the server sent.
namespace JumpBoExt {
// Performs every action whose field is set, in the fixed order: new songs, membership,
// singers, a singer, an album group, an album, a song to play, then the web pages. The
// navigations are not awaited, so the last one ends up on top. A song is played by the given
// play queue service.
void jump(const JumpBo &target, PlayService *play);
}
