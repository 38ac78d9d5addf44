import QtQuick
import Varuno

// The frame around every screen: a grey border, the rail, the title strip with the window
// buttons, the title bar, the screen at most 1050 wide, and the playing bar at the bottom.
Rectangle {
    id: scaffold
    objectName: "varunoScaffold"
    // The rail position of the screen's tab, -1 for screens that are not tabs.
    property int tab: -1
    default property alias content: pageContent.data
    color: Theme.pageBackground

    function _onTabClick(position) {
        Navigation.toTab(position)
    }

    Item {
        anchors.fill: parent
        anchors.margins: 1

        Item {
            id: mainArea
            anchors.top: parent.top
            anchors.bottom: playingBar.top
            width: parent.width

            // Under the rail and the title bar, so their own buttons still take clicks.
            TitleDragArea {
                visible: WindowControls.isDesktop
                anchors.top: parent.top
                width: parent.width
                height: 30
            }
            Rail {
                id: rail
                height: parent.height
                selected: scaffold.tab
                onTabClicked: position => scaffold._onTabClick(position)
            }
            Item {
                anchors.left: rail.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                TesmarAppBar {
                    id: appBar
                    width: parent.width
                }
                Item {
                    id: pageContent
                    objectName: "pageContent"
                    anchors.top: appBar.bottom
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 1050)
                }
            }
            WindowButtons {
                visible: WindowControls.isDesktop
                anchors.top: parent.top
                anchors.right: parent.right
            }
        }
        PlayingBar {
            id: playingBar
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#BDBDBD"
    }
}
