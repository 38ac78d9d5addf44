import QtQuick
import Varuno

// One album: its header (cover, description, favourite button with the count), then its
// songs, which play from the one clicked.
ListPage {
    id: page
    objectName: "albumPage"
    listName: "albumSongs"
    modelName: "songs"
    header: AlbumHeader {
        height: ListView.view.height
        album: page.controller ? page.controller.album : null
        onFavoriteClicked: page.controller.toggleFavoriteNow()
    }
    delegate: SongItem {
        height: ListView.view.height
        canDelete: page.controller ? page.controller.ownAlbum : false
        onTapped: page.controller.playFrom(record.id)
        onDeleteRequested: page.controller.deleteMusicNow(record.id)
    }
}
