#pragma once

#include "bo/jump_bo.h"
#include "controller/base_controller.h"

class Pages;
class UrlOpener;
class UserUtil;

// Following a navigation target the server sent.
class JumpBoExt
{
public:
    JumpBoExt(Pages *pages, UrlOpener *opener, UserUtil *user, PlayQueue play)
        : m_pages(pages), m_opener(opener), m_user(user), m_play(std::move(play))
    {
    }
    // Performs every action whose field is set, in the fixed order: new songs, membership,
    // singers, a singer, an album group, an album, a song to play, then the web pages. The
    // navigations are not awaited, so the last one ends up on top.
    void jump(const JumpBo &target) const;

private:
    void openWebPage(const QString &address) const;
    Pages *m_pages;
    UrlOpener *m_opener;
    UserUtil *m_user;
    PlayQueue m_play;
};
