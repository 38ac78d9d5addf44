import QtQuick
import Varuno

// The songs of one membership package; they play through each row's menu, a click on the
// row does nothing.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("VipSongController", Router.paramsOf(instanceId).id || "")
    objectName: "vipSongPage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "vipSongs"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 2
                    reuseItems: true
                    model: page.controller ? page.controller.songs : null
                    delegate: SongItem {
                        height: ListView.view.height
                        showImage: false
                        followsPlaying: false
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
