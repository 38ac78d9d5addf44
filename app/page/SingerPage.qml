import QtQuick
import Varuno

// One singer: the header, then the singer's songs, which play from the one clicked.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("SingerController", Router.paramsOf(instanceId).id || "")
    objectName: "singerPage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "singerSongs"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 2
                    reuseItems: true
                    model: page.controller ? page.controller.songs : null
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
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
