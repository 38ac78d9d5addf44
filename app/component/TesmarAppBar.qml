import QtQuick
import Varuno

// The title bar above the screen: a back arrow while there is a route to return to, the
// title, and the help button at the end.
Rectangle {
    id: bar
    objectName: "tesmarAppBar"
    height: 56
    color: Theme.appBarBackground

    IconButton {
        id: back
        objectName: "appBarBack"
        accessibleName: Menksoft.controlName("back")
        visible: Router.depth > 1
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.back
        size: 22
        color: Theme.appBarForeground
        onClicked: Navigation.back()
    }
    Text {
        objectName: "appBarTitle"
        anchors.left: back.visible ? back.right : parent.left
        anchors.leftMargin: back.visible ? 8 : 20
        anchors.verticalCenter: parent.verticalCenter
        text: "Varuno"
        font.family: Theme.latinFontFamily
        font.pixelSize: 20
        font.weight: Font.Medium
        color: Theme.appBarForeground
    }
    // Elsewhere than on macOS the window buttons sit in the top right corner: step aside.
    IconButton {
        objectName: "appBarHelp"
        accessibleName: Menksoft.controlName("help")
        anchors.right: parent.right
        anchors.rightMargin: 8 + (WindowControls.isMac ? 0 : 2)
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: WindowControls.isMac ? 0 : 16
        glyph: FrameIcons.helpOutline
        size: 22
        color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.2)
        onClicked: Navigation.openHelp()
    }
}
