import QtQuick
import Varuno

// The service's newest songs; a click plays the whole list from that song.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("NewSongsController", "")
    objectName: "newSongsPage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "newSongList"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 2
                    reuseItems: true
                    model: page.controller ? page.controller.songs : null
                    delegate: SongItem {
                        height: ListView.view.height
                        onTapped: page.controller.playFrom(record.id)
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
