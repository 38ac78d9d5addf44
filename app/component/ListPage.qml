import QtQuick
import Varuno

// What a list screen is made of: its controller's load states and, once loaded, one list
// running left to right that the wheel scrolls sideways. The screen names the list, the
// controller's model it shows and its rows (and a header when it has one).
Item {
    id: shell
    // Handed over by the route that made the screen.
    property var controller
    property string instanceId
    property string route
    // The rail tab the screen belongs to, -1 for none.
    property int tab: -1
    property string listName
    // The controller's property holding the rows.
    property string modelName
    property Component delegate
    property Component header
    property int spacing: 2
    property bool reuseItems: true
    // Room on the left kept for the screen's own controls.
    property real leftInset: 0

    LoadStateView {
        x: shell.leftInset
        width: parent.width - x
        height: parent.height
        controller: shell.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: shell.listName
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: shell.spacing
                    reuseItems: shell.reuseItems
                    // The route deletes its controller while the screen slides out.
                    model: shell.controller ? shell.controller[shell.modelName] : null
                    header: shell.header
                    delegate: shell.delegate
                    // Tab reaches the list; the arrows then walk its rows, starting from the
                    // first one in sight.
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    onActiveFocusChanged: {
                        if (activeFocus && currentIndex < 0 && count > 0)
                            currentIndex = Math.max(0, indexAt(contentX + width / 4, height / 2))
                    }
                    currentIndex: -1
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
