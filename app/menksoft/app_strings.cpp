/*
 * Supplies the interface captions from one constant hash, built on first use and shared by C++ and
 * QML. The plain get fetches a caption by key; the get with parameters calls it first and then
 * fills the placeholders in its own copy. These lookups are static and need no object. The single
 * Strings object lets QML reach the same lookups through text and textWith, and create hands the
 * engine the very object that C++ gets from instance. Nothing here changes the table once it is
 * built, so lookups may come in any order.
 */
#include "menksoft/app_strings.h"

#include <QQmlEngine>

// The interface texts in Menksoft code points, one locale.
const QHash<QString, QString> &Strings::table()
{
    // A function-local static is built once, on the first call, and since C++11 threads racing for
    // that call wait until it is complete. The entries go in one by one, so a key listed twice
    // would keep the later text; their order has no other meaning. Adjacent literals join with
    // nothing between them, so a space at a break must be inside the quotes. The trailing spaces
    // and line breaks in some values are part of the caption. Only delete_album_warning carries a
    // placeholder, @album, and callers must use that name for the parameter.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("empty_content"),
         QStringLiteral("\uE30E\uE26C\uE2EC\uE289\uE285")}, // no content (title of the empty current song)
        {QStringLiteral("select_content_to_listen"),
         QStringLiteral(
             "\uE30E\uE26C\uE2EC\uE291\uE28D \uE2FE\uE291\uE2BC\uE2EC\uE291\uE31D\uE28D "
             "\uE2FE\uE291\uE2B9\uE291\uE302\uE291\uE2EA\uE26C\uE326\uE26C\uE27B")}, // choose something to listen to
                                                                                     // (singer line of the empty
                                                                                     // current song)
        {QStringLiteral("login_with_qr_code"),
         QStringLiteral(
             "\uE2E4\uE26C\uE325 \uE284\uE30B\uE26C\uE302\uE289\uE2B5 \uE28D \uE259 "
             "\uE329\uE26C\uE327\uE291\uE2B7\uE285 \uE25A \uE27E\uE321\uE26C\uE325  QR \uE334\uE28A\uE30A \uE282 "
             "\uE2FE\uE27E\uE326\uE2C5\uE27E\uE31D\uE2A3 "
             "\uE2B3\uE276\uE2C7\uE30B\uE276\uE326\uE276\uE2EB\uE277\uE326\uE26C\uE27B \uE237 ")}, // sign-in prompt:
                                                                                                   // scan the QR code
                                                                                                   // with the phone app
        {QStringLiteral("qr_code_error"),
         QStringLiteral("\uE2C2\uE292\uE328\uE291\uE2EC\uE28D \uE2E1\uE26C\uE328\uE2C5\uE26B \uE236 \uE308\uE268 "
                        "\uE30E\uE26C\uE2DA\uE27F\uE2B5 \uE309\uE291\uE328\uE301\uE27E\uE2EA\uE26C\uE326\uE26C\uE27B "
                        "\uE250 ")}, // the QR code failed; refresh it
        {QStringLiteral("listen"), QStringLiteral("\uE2FE\uE289\uE2B9\uE291\uE302\uE2DC\uE28D")}, // play
        {QStringLiteral("listen_next"),
         QStringLiteral(
             "\uE2FE\uE289\uE2B9\uE289\uE302\uE2DC\uE285 \uE319\uE280\uE2EE\uE301\uE26C\uE2EA\uE26C\uE2FA\uE30B\uE268 "
             "\uE310\uE2A3 \uE2B3\uE276\uE2F5\uE276\uE2DD\uE2A7")}, // play next
        {QStringLiteral("open_in_finder"),
         QStringLiteral(
             "finder \uE27E\uE321\uE26C\uE325 \uE2D2\uE26C\uE326\uE26C\uE2DC\uE285")}, // show in the file manager
                                                                                       // (macOS wording)
        {QStringLiteral("open_in_file_explorer"),
         QStringLiteral("file \uE282 \uE2D2\uE26C\uE281\uE2DC\uE285")}, // show in the file manager (other systems)
        {QStringLiteral("open_download_folder"),
         QStringLiteral("\uE30F\uE26C\uE313\uE26C\uE2EE\uE302\uE26C\uE2B5 \uE30F\uE26C\uE2EC\uE289\uE285 "
                        "\uE321\uE27E\uE2B5 \uE2C1\uE26C\uE281\uE326\uE27B")}, // open the download folder
        {QStringLiteral("download_again"),
         QStringLiteral("\uE309\uE26C\uE2DA\uE27E\uE2B5 \uE30F\uE26C\uE313\uE26C\uE2DC\uE285")}, // download again
        {QStringLiteral("delete"), QStringLiteral("\uE2CE\uE26C\uE302\uE291\uE2DC\uE28D")}, // delete
        {QStringLiteral("copy"), QStringLiteral("\uE2CE\uE26C\uE2EC\uE292\uE2FA\uE2DC\uE28D")}, // copy
        {QStringLiteral("cannot_save"),
         QStringLiteral(
             "\uE2CE\uE26C\uE314\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE31D\uE28D \uE315\uE27E\uE314\uE26C\uE2EE\uE301"
             "\uE26C\uE2B5 \uE2A2\uE2D9\uE276\uE27B")}, // could not save (the local database refused)
        {QStringLiteral("cancel_download"),
         QStringLiteral("\uE308\uE26C\uE30B\uE26C\uE2FA\uE30B\uE268 "
                        "\uE319\uE289\uE2EE\uE301\uE289\uE2EA\uE26C\uE2DC\uE28D")}, // stop the download
        {QStringLiteral("cannot_delete"),
         QStringLiteral("\uE2CE\uE26C\uE302\uE291\uE31D\uE28D \uE315\uE27E\uE314\uE26C\uE2EE\uE301\uE26C\uE2B5 "
                        "\uE2A2\uE2D9\uE276\uE27B")}, // could not delete (a downloaded file)
        {QStringLiteral("clear_queue"),
         QStringLiteral("\uE319\uE27E\uE2EE\uE301\uE26C\uE2EA\uE26C\uE2FA\uE30B\uE268 \uE31E\uE27B "
                        "\uE2CE\uE289\uE2EA\uE289\uE301\uE289\uE2FA\uE26C\uE2DC\uE28D")}, // clear the queue
        {QStringLiteral("clear_queue_warning"),
         QStringLiteral("\uE319\uE27E\uE2EE\uE301\uE26C\uE2EA\uE26C\uE2FA\uE30B\uE268 \uE31E\uE27B "
                        "\uE2CE\uE289\uE2EA\uE289\uE301\uE289\uE2FA\uE26C\uE2DC\uE28D \uE28C\uE28D")}, // clear it?
        {QStringLiteral("offline"),
         QStringLiteral("\uE2FE\uE2A9\uE2FB\uE31D\uE27E\uE31F\uE274 \uE2A2\uE2D9\uE276\uE27B")}, // no network
        {QStringLiteral("not_downloaded"),
         QStringLiteral("\uE308\uE26C\uE30B\uE26C\uE2EE\uE301\uE26C\uE2B5 \uE2A2\uE2D9\uE276\uE27B")}, // not downloaded
        {QStringLiteral("more"), QStringLiteral("\uE2B1\uE276\uE2BB \uE28C\uE2FA\uE26C\uE2B5")}, // more
        {QStringLiteral("system_error"),
         QStringLiteral(
             "\uE266\uE2FB\uE313\uE26C\uE2E9\uE26A \uE2E1\uE26C\uE328\uE317\uE26C\uE27B")}, // system error (toast)
        {QStringLiteral("confirm"),
         QStringLiteral("\uE308\uE276\uE281\uE2F5\uE2A3")}, // confirm (default confirm button)
        {QStringLiteral("cancel"), QStringLiteral("\uE2A2\uE2EB\uE277\uE27B")}, // cancel (default cancel button)
        {QStringLiteral("failed"),
         QStringLiteral("\uE2C2\uE292\uE328\uE291\uE2EC\uE28D \uE2E1\uE26C\uE328\uE317\uE26C\uE27B")}, // failed (error
                                                                                                       // dialog title)
        {QStringLiteral("know"),
         QStringLiteral("\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5")}, // understood (acknowledge button)
        {QStringLiteral("did_favorite"),
         QStringLiteral("\uE2CE\uE26C\uE313\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE2C5\uE26B")}, // favourited
        {QStringLiteral("favorite"),
         QStringLiteral("\uE2CE\uE26C\uE313\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE2DC\uE28D")}, // favourite
        {QStringLiteral("favorite_2_album"),
         QStringLiteral("\uE315\uE291\uE2F5\uE291\uE2E7 \uE309\uE28D "
                        "\uE2CE\uE26C\uE313\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE2DC\uE28D")}, // add to an album
        {QStringLiteral("like"),
         QStringLiteral(
             "\uE30F\uE291\uE326\uE26C\uE30B\uE26C\uE27B \uE315\uE291\uE2F5\uE291\uE2E7 \uE309\uE28D "
             "\uE2CE\uE26C\uE313\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE2DC\uE28D")}, // like (mark the playing song as liked)
        {QStringLiteral("preparing"),
         QStringLiteral("\uE2C1\uE277\uE2FA\uE276\uE314\uE2EB\uE277\uE31D\uE2A3 \uE2C2\uE292\uE27B")}, // preparing
        {QStringLiteral("empty_album"),
         QStringLiteral(
             "\uE308\uE268 \uE315\uE291\uE2F5\uE291\uE2E7 \uE2C1\uE26D\uE281\uE2EC\uE291\uE2FB\uE291\uE2E9\uE26A "
             "\uE2A2\uE2EB\uE277\uE27B \uE2C1\uE26D\uE281\uE2B6\uE26A \uE237 \uE308\uE268 \uE2E1\uE26C\uE325 "
             "\uE28C\uE30B\uE26C\uE302\uE291\uE2B5 \uE2D0\uE277\uE2C3 \uE27E\uE321\uE26C\uE325 "
             "\uE315\uE291\uE2F5\uE291\uE2E7 \uE2C1\uE26D\uE281\uE2EC\uE291\uE2FB\uE291\uE2EE\uE301\uE26C\uE2B5 \uE28D "
             "\uE30E\uE26C\uE326\uE26C\uE2E9\uE26A \uE30E\uE26C\uE2DA\uE27F\uE2B5 "
             "\uE309\uE291\uE328\uE301\uE27E\uE2EA\uE26C\uE326\uE26C\uE27B \uE250 ")}, // no personal album yet; create
                                                                                       // one
        {QStringLiteral("delete_download_song_warning"),
         QStringLiteral(
             "\uE309\uE26C\uE30B\uE26C\uE2EE\uE302\uE26C\uE2B5 \uE30F\uE26C\uE2EC\uE289\uE285 \uE2C1\uE277\uE2B5 "
             "\uE2D2\uE26C\uE302\uE289\uE2DC\uE285 \uE291\uE28D \uE251")}, // delete the downloaded song?
        {QStringLiteral("gender"),
         QStringLiteral(
             "\uE315\uE27E\uE2B7\uE26C\uE325 \uE291\uE2B5 \uE27A\uE2FA\uE2EA\uE26C\uE2F9 \uE238  ")}, // gender label
        {QStringLiteral("hometown"), QStringLiteral("\uE2B3\uE291\uE30B\uE291\uE2E7 \uE238  ")}, // home town label
        {QStringLiteral("male"), QStringLiteral("\uE271\uE326\uE276\uE2EF\uE30B\uE276\uE27B")}, // male
        {QStringLiteral("female"), QStringLiteral("\uE271\uE2F4\uE276\uE2EF\uE30B\uE276\uE27B")}, // female
        {QStringLiteral("logout"), QStringLiteral("\uE2E1\uE26C\uE328\uE2DC\uE28D")}, // sign out
        {QStringLiteral("song"), QStringLiteral("\uE30E\uE26C\uE2EC\uE291\uE28D")}, // songs (search result tab)
        {QStringLiteral("singer"), QStringLiteral("\uE30E\uE26C\uE2EC\uE291\uE317\uE27E\uE2B5")}, // singers
        {QStringLiteral("search_hint"),
         QStringLiteral("\uE308\uE26C\uE2EC\uE291\uE28D \uE2C2\uE292\uE320\uE28D "
                        "\uE30E\uE26C\uE2EC\uE291\uE317\uE27E\uE2B5 \uE28D \uE2B1\uE276\uE325\uE274 \uE2C1\uE26D\uE325 "
                        "\uE2CE\uE26C\uE281\uE2EA\uE26C\uE326\uE26C\uE27B")}, // hint of the search field
        {QStringLiteral("un_collapse"),
         QStringLiteral(
             "\u039B \u039B \u039B \uE30E\uE276\uE2FB\uE2EB\uE277\uE2DD\uE2A7 \u039B \u039B \u039B")}, // expand
        {QStringLiteral("collapse"),
         QStringLiteral("V V V \uE2D2\uE291\uE327\uE27E\uE320\uE26C\uE2DC\uE28D V V V")}, // collapse
        {QStringLiteral("empty"),
         QStringLiteral(
             "\uE2D2\uE291\uE2EC\uE291\uE302\uE291\uE2B5 \uE2C1\uE26D\uE281\uE2B6\uE26A")}, // nothing here (empty list)
        {QStringLiteral("create_new_album"),
         QStringLiteral(
             "\uE2FE\uE27E\uE2B6\uE274 \uE315\uE289\uE2F5\uE289\uE2E7 \uE2B3\uE276\uE2F5\uE276\uE2DD\uE2A7")}, // create
                                                                                                               // a new
                                                                                                               // album
        {QStringLiteral("create"), QStringLiteral("\uE2B3\uE276\uE2F5\uE276\uE2DD\uE2A7")}, // create
        {QStringLiteral("delete_album_warning"),
         QStringLiteral(
             "\uE308\uE268 \uE309\uE291\uE2FF \uE315\uE291\uE2F5\uE291\uE2E7 \uE238 @album \uE31A\uE27B/\uE263\uE282 "
             "\uE2CE\uE26C\uE302\uE29E\uE2B6\uE26A \uE289\uE285 \uE251 ")}, // delete the album named by the parameter
                                                                            // album?
        {QStringLiteral("delete_song_warning"),
         QStringLiteral(
             "\uE309\uE289\uE2FF \uE30F\uE26C\uE2EC\uE289\uE285 \uE321\uE27B \uE315\uE289\uE2F5\uE289\uE2E7 "
             "\uE267\uE317\uE268 \uE2D2\uE26C\uE302\uE289\uE2DC\uE285 \uE291\uE28D \uE251 ")}, // remove the song from
                                                                                               // the album?
        {QStringLiteral("buy_vip"),
         QStringLiteral(
             "\uE2E3\uE277\uE301\uE27E\uE2ED\uE2AC\uE2B5 \uE2C2\uE292\uE2FA\uE26C\uE2DC\uE28D")}, // buy membership
        {QStringLiteral("add_vip"),
         QStringLiteral(
             "\uE2E3\uE277\uE301\uE27E\uE2ED\uE2AC\uE2B5 \uE2B1\uE276\uE2F4\uE276\uE2DD\uE2A7")}, // extend membership
        {QStringLiteral("buy_vip_confirm"),
         QStringLiteral(
             "\uE2F2\uE2A9\uE2BD\uE2ED\uE2A7 \uE2C1\uE277\uE2B5 \uE309\uE2A9\uE2FB\uE2AB\uE2EB\uE302\uE276\uE2B5 "
             "\uE291\uE28D \uE251")}, // confirmation asked after the membership purchase page was opened
        {QStringLiteral("did_buy"), QStringLiteral("\uE309\uE26C\uE281\uE2F5\uE2A3")}, // paid
        {QStringLiteral("member_time"),
         QStringLiteral("\uE2E3\uE277\uE301\uE27E\uE2ED\uE2AC\uE2B5 \uE28D "
                        "\uE2D2\uE291\uE2EC\uE291\uE317\uE26C\uE2E9\uE26A")}, // membership valid until
        {QStringLiteral("download_songs"),
         QStringLiteral(
             "\uE308\uE26C\uE30B\uE26C\uE2EE\uE301\uE26C\uE2B5 \uE30E\uE26C\uE2EC\uE291\uE28D")}, // downloaded songs
        {QStringLiteral("share"),
         QStringLiteral("\uE2D2\uE291\uE2C5\uE27F\uE320\uE26C\uE2FB\uE317\uE26C\uE2DC\uE28D")}, // share
        {QStringLiteral("scan_code_share"),
         QStringLiteral("\uE329\uE27E\uE317\uE26C\uE30A \uE236 \uE2C1\uE26D\uE281\uE2B7\uE26C\uE296 \uE236 "
                        "\uE308\uE27E\uE335 \uE309\uE291\uE335 \uE235 \uE315\uE26C\uE2C7\uE317\uE26C\uE2BB "
                        "\uE263\uE27E\uE321\uE26C\uE325 \uE2FD\uE27E\uE328\uE2C5\uE27F\uE31D\uE2A3 "
                        "\uE2D2\uE291\uE2C5\uE27F\uE320\uE26C\uE2FB\uE317\uE26C\uE31D\uE28D "
                        "\uE2C2\uE292\uE2FB\uE291\uE2B6\uE26A \uE237 ")}, // scan the code to share
        {QStringLiteral("download_warning"),
         QStringLiteral("\uE308\uE268 \uE309\uE291\uE2FF \uE30E\uE26C\uE2EC\uE291\uE28D \uE321\uE27B "
                        "\uE308\uE26C\uE30B\uE26C\uE2DC\uE28D \uE289\uE285 \uE251")}, // download this song?
        {QStringLiteral("download"),
         QStringLiteral("\uE308\uE26C\uE30B\uE26C\uE31F\uE26A")}, // download (confirm button)
        {QStringLiteral("will_download"), QStringLiteral("\uE308\uE26C\uE30B\uE26C\uE2DC\uE28D")}, // download (action)
        {QStringLiteral("home"), QStringLiteral("\uE271\uE2DA\uE27F\uE2B5")}, // home tab
        {QStringLiteral("search"), QStringLiteral("\uE2CE\uE26C\uE281\uE2DC\uE28D")}, // search tab
        {QStringLiteral("did_download"),
         QStringLiteral("\uE308\uE26C\uE30B\uE26C\uE2EE\uE301\uE26C\uE2B5")}, // downloads tab
        {QStringLiteral("me"), QStringLiteral("\uE2F1\uE27E\uE2B9\uE28D")}, // personal tab
        {QStringLiteral("scan_help"),
         QStringLiteral("\uE2E4\uE26C\uE325 \uE284\uE30B\uE26C\uE302\uE289\uE2B5 \uE28D \uE259 "
                        "\uE329\uE26C\uE327\uE291\uE2B7\uE285 \uE25A \uE27E\uE321\uE26C\uE325 "
                        "\uE31E\uE26C\uE2EC\uE26C\uE2DA\uE27E\uE31D\uE285 \uE2FD\uE27E\uE328\uE2C5\uE27F\uE2DD\uE2A7 "
                        "\uE2C2\uE28A\uE27B \uE251")}, // help: how to scan the code
        {QStringLiteral("install_new_version_help"),
         QStringLiteral(
             "\uE2D2\uE26C\uE2F5\uE289\uE2E7 \uE2FE\uE27E\uE2B6\uE274 \uE2E4\uE26C\uE325 "
             "\uE284\uE30B\uE26C\uE302\uE289\uE2B5 \uE28D \uE259 \uE329\uE26C\uE327\uE291\uE2B7\uE285 \uE25A \uE282 "
             "\uE31E\uE26C\uE2EC\uE26C\uE2DA\uE27E\uE31D\uE285 \uE284\uE2EE\uE302\uE26C\uE326\uE26C\uE2DC\uE285 "
             "\uE2C2\uE28A\uE27B \uE251")}, // help: install the new version of the phone app
        {QStringLiteral("scan_version_help"),
         QStringLiteral(
             "\uE308\uE268 \uE2E1\uE26C\uE325 \uE28C\uE30B\uE26C\uE302\uE29E\uE2B5 \uE28D \uE259 "
             "\uE329\uE26C\uE327\uE291\uE2B7\uE285 \uE25A \uE2AB\uE2B5 android \uE2D0\uE277\uE2C3 \uE291\uE2B5 14.5 "
             "\uE253 ios \uE2D0\uE277\uE2C3 \uE291\uE2B5 22 \uE254 \uE2C2\uE292\uE320\uE296 "
             "\uE30E\uE276\uE2EB\uE277\uE2F0\uE301\uE27E\uE2DA\uE27C \uE2D0\uE277\uE2C3 \uE282 "
             "\uE28C\uE2EE\uE301\uE26C\uE326\uE26C\uE2DC\uE28D \uE2D0\uE276\uE326\uE276\uE2F0\uE30B\uE276\uE27B "
             "\uE237 ")}, // help: the phone app versions that can scan (names android 14.5 and ios 22)
        {QStringLiteral("scan_loss_help"),
         QStringLiteral(
             "\uE2F2\uE27E\uE2B9\uE285 \uE2E4\uE26C\uE325 \uE284\uE30B\uE26C\uE302\uE289\uE2B5 \uE28D \uE259 "
             "\uE329\uE26C\uE327\uE291\uE2B7\uE285 \uE25A  \uE310\uE2A3 \uE2FE\uE27E\uE326\uE2C5\uE27E\uE2DD\uE2A7 "
             "\uE315\uE27E\uE313\uE26C\uE2F5\uE31D\uE27B \uE266\uE2FB\uE26C\uE2E9\uE26A \uE2C1\uE26C\uE281\uE2B6\uE26A "
             "\uE237 ")}, // help text on scan problems
        {QStringLiteral("downloading_new_version"),
         QStringLiteral("\uE2FD\uE27E\uE2B6\uE274\n\uE2D0\uE277\uE2C3 "
                        "\uE282\n\uE31E\uE26C\uE2E7\n\uE308\uE26C\uE30B\uE26C\uE31D\uE28D\n\uE2C1\uE26D\uE281\uE2B6"
                        "\uE26A")}, // downloading the new version (five lines)
        {QStringLiteral("download_from_official"),
         QStringLiteral(
             "\uE2C2\uE292\uE2FA\uE26C\uE2DC\uE28D\n\uE2A2\uE2EB\uE277\uE27B\n\uE2C1\uE26D\uE281\uE2C5\uE26D\uE2F9\n"
             "\uE266\uE2FB\uE2C5\uE26F\uE2B5\n\uE2FE\uE2A9\uE2FB\uE31D\uE27E\uE31F\uE274\n\uE271\uE317\uE273\n\uE308"
             "\uE26C\uE30B\uE26C\uE2EA\uE26C\uE326\uE26C\uE27B")}, // download from the official site (seven lines)
        {QStringLiteral("vip_user_can_listen_all"),
         QStringLiteral(
             "\uE31A\uE2A9\uE2C5\uE2DA\uE278\uE2B5 \uE2E3\uE277\uE301\uE27E\uE2ED\uE2AC\uE2B5 "
             "\uE2D0\uE277\uE326\uE276\uE2EB\uE2FC\uE276\uE2F0\uE317\uE27B \uE2C2\uE2AA\uE30B\uE2AB\uE2B5 "
             "\uE2FE\uE291\uE2B9\uE291\uE302\uE291\uE2B6\uE26A \uE237 ")}, // only members can listen to this song
    };
    // Handing out a reference saves a copy per lookup. It stays valid after the return because the
    // hash is static, and as the hash is const it never rehashes, so iterators into it stay valid
    // too.
    return texts;
}

// Every caller gets the same object, made on the first call. The constructor is private, so code
// outside the class has to come through here. A QObject belongs to the thread that makes it, and a
// QML engine needs its singletons in its own thread, so the first call should come from the thread
// the engine runs in.
Strings *Strings::instance()
{
    // The static holds a pointer, so no destructor runs for the object at program exit, when the
    // Qt application object may already be gone. It has no parent either, so nothing in Qt's
    // object tree deletes it.
    static Strings *self = new Strings();
    return self;
}

// QML calls this factory for a QML_SINGLETON type that it cannot default-construct. That depends
// on the private constructor: made public, it would be preferred, and QML would work on an object
// of its own while C++ kept the one from instance(). A second engine calls the factory again and
// gets the same object. Qt prescribes the signature, although neither argument is used.
Strings *Strings::create(QQmlEngine *, QJSEngine *)
{
    // An object without a parent that a singleton factory returns would by default belong to the
    // engine, which would delete it at its own destruction. The static pointer in instance() would
    // then dangle for C++ callers and for the next engine. Marking the object as owned by C++
    // prevents that; repeating the mark for another engine changes nothing.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

// Puts the table one level deeper, under its locale, so a text is reached by "mn_CN" first and its
// key second. Each call builds a new outer hash with a single entry, but the inner one shares its
// data with table() until somebody writes to it. A caller may change the result: the write
// detaches that copy, and get() goes on reading the original.
QHash<QString, QHash<QString, QString>> Strings::keys()
{
    // Another locale added here would show up in this result only, since get() reads table()
    // directly and takes no locale.
    return {{QStringLiteral("mn_CN"), table()}};
}

// The match is exact and case-sensitive: get("cancel") gives the four code points U+E2A2 U+E2EB
// U+E277 U+E27B, while get("Cancel") gives back "Cancel". A misspelt key thus appears on screen as
// its own name in place of an empty caption, and no warning is logged. The overload with
// parameters and the QML call text() both rest on this behaviour.
QString Strings::get(const QString &key)
{
    const auto &t = table();
    // constFind keeps a missing key apart from a key whose text is empty; the index operator would
    // give an empty string for both. One search serves the test and the value.
    const auto it = t.constFind(key);
    // The end test must come before value(), which is undefined at the end of the hash. Either
    // branch returns a QString that shares its data, so no characters are copied.
    return it == t.constEnd() ? key : it.value();
}

// Starts from the plain caption and works through the parameters. For "delete_album_warning" with
// album set to X, the @album between two spaces becomes X and the text around it stays. A
// parameter whose name is not in the text does nothing, a placeholder without a parameter stays
// visible, and an empty map gives the plain caption. A key missing from the table serves as the
// text itself: "Hi @n" with n set to 3 gives "Hi 3".
QString Strings::get(const QString &key, const QVariantMap &params)
{
    // The first replacement that changes this string detaches it from the one in the table, so the
    // next call finds the placeholder still in place.
    QString text = get(key);
    // QVariantMap is sorted, so names are taken in ascending order, and each pass searches the
    // result of the one before. A value that contains the @name of a later parameter is therefore
    // expanded in turn. The search knows no word ends, so no name may be the beginning of another:
    // with a and album both given, @a would match inside @album first. Values go through
    // toString(), which turns the number 3 into "3" and a type without a string form into an empty
    // string, removing the placeholder.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        text.replace(QLatin1Char('@') + it.key(), it.value().toString());
    return text;
}
