import QtQuick
import Varuno

// The songs of one membership package; they play through each row's menu, a click on the
// row does nothing.
ListPage {
    id: page
    objectName: "vipSongPage"
    listName: "vipSongs"
    modelName: "songs"
    delegate: SongItem {
        height: ListView.view.height
        showImage: false
        followsPlaying: false
    }
}
