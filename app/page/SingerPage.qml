import QtQuick
import Varuno

// One singer: the header, then the singer's songs, which play from the one clicked.
ListPage {
    id: page
    objectName: "singerPage"
    listName: "singerSongs"
    modelName: "songs"
    header: SingerHeader {
        height: ListView.view.height
        singer: page.controller ? page.controller.singer : null
    }
    delegate: SongItem {
        height: ListView.view.height
        showImage: false
        showSinger: false
        onTapped: page.controller.playFrom(record.id)
    }
}
