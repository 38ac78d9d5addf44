import QtQuick
import Varuno

// The service's newest songs; a click plays the whole list from that song.
ListPage {
    id: page
    objectName: "newSongsPage"
    listName: "newSongList"
    modelName: "songs"
    delegate: SongItem {
        height: ListView.view.height
        onTapped: page.controller.playFrom(record.id)
    }
}
