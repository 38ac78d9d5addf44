import QtQuick
import Varuno

// The letter board beside the singers whose names start with the chosen letter; the server
// filters, the board's all-letters button lists everyone again. A click opens the singer.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("SingersController", "")
    objectName: "singersPage"

    MongolLetterBoard {
        id: board
        objectName: "letterBoard"
        x: 8
        y: 8
        height: parent.height - 16
        onLetter: key => page.controller.loadLetter(key)
    }
    Rectangle {
        id: rule
        x: board.x + board.width + 8
        y: 8
        width: 1
        height: parent.height - 16
        color: Theme.divider
    }
    LoadStateView {
        x: rule.x + 1
        width: parent.width - x
        height: parent.height
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "singerList"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 4
                    model: page.controller ? page.controller.singers : null
                    delegate: SingerTile {
                        required property int index
                        height: ListView.view.height
                        onClicked: page.controller.open(index)
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
