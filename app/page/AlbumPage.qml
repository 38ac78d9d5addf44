import QtQuick
import Varuno

// One album: its header (cover, description, favourite button with the count), then its
// songs, which play from the one clicked.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("AlbumController", Router.paramsOf(instanceId).id || "")
    objectName: "albumPage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "albumSongs"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 2
                    reuseItems: true
                    model: page.controller ? page.controller.songs : null
                    header: AlbumHeader {
                        height: ListView.view.height
                        album: page.controller ? page.controller.album : null
                        onFavoriteClicked: page.controller.toggleFavoriteNow()
                    }
                    delegate: SongItem {
                        height: ListView.view.height
                        canDelete: page.controller.ownAlbum
                        onTapped: page.controller.playFrom(record.id)
                        onDeleteRequested: page.controller.deleteMusicNow(record.id)
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
