import QtQuick
import Varuno

// The user's membership purchases, the one in force in the primary colour; a click opens
// the package's songs.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("VipBuyListController", "")
    objectName: "vipBuyListPage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "vipRecords"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 4
                    model: page.controller ? page.controller.records : null
                    delegate: MongolListTile {
                        id: tile
                        required property int index
                        required property var record
                        objectName: "vipRecord_" + record.id
                        height: ListView.view.height
                        title: record.name
                        selected: record.current
                        onClicked: page.controller.open(tile.index)
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
