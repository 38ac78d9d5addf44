/*
 * Builds the endpoint groups on one shared context, readies them and hands them out by pointer.
 * The groups are members, so the pointers last as long as this object and must not be deleted by
 * the caller.
 */
#pragma once

#include "api/album_provider.h"
#include "api/home_provider.h"
#include "api/search_provider.h"
#include "api/singer_provider.h"
#include "api/song_provider.h"
#include "api/user_provider.h"
#include "api/version_provider.h"

// The endpoint groups, made once by the composition root for the whole run.
class ApiProviders
{
public:
    explicit ApiProviders(const ApiContext *context)
        : m_album(context), m_home(context), m_search(context), m_singer(context), m_song(context), m_user(context),
          m_version(context)
    {
        // onInit() is virtual, so it runs here, on fully built groups, where an override is
        // reached. Until it has run a group has no base URL; a new group must be added to this
        // list too.
        for (BaseApiProvider *p : std::initializer_list<BaseApiProvider *>{&m_album, &m_home, &m_search, &m_singer,
                                                                           &m_song, &m_user, &m_version})
            p->onInit();
    }
    AlbumProvider *album() { return &m_album; }
    HomeProvider *home() { return &m_home; }
    SearchProvider *search() { return &m_search; }
    SingerProvider *singer() { return &m_singer; }
    SongProvider *song() { return &m_song; }
    UserProvider *user() { return &m_user; }
    VersionProvider *version() { return &m_version; }

private:
    AlbumProvider m_album;
    HomeProvider m_home;
    SearchProvider m_search;
    SingerProvider m_singer;
    SongProvider m_song;
    UserProvider m_user;
    VersionProvider m_version;
};
