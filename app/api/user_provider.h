/*
 * Account calls that need no user id, except for the songs of a member, which are asked for by
 * member id.
 */
#pragma once

#include "api/base_api_provider.h"
#include "bo/song_bo.h"
#include "bo/user_bo.h"
#include "bo/vip_record_bo.h"

class UserProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<UserBo>> info();
    QCoro::Task<std::optional<QList<SongBo>>> vipSong(QString memberId);
    QCoro::Task<std::optional<QList<VipRecordBo>>> vipBuyList();
};
