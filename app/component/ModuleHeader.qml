import QtQuick
import Varuno

// The start of a home band: its title in vertical script and a small chevron, on every
// band; a click leads to the band's "more" target when it has one.
Item {
    id: header
    objectName: "moduleHeader"
    property string title
    property bool hasMore: false
    property real maxHeight: 300
    signal clicked()

    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight

    Column {
        id: column
        x: 8
        spacing: 6
        MongolText {
            text: header.title
            maxLines: 1
            elide: true
            height: Math.min(naturalHeight, header.maxHeight - 24)
            font.family: Theme.titleFontFamily
            font.pixelSize: Theme.titleFontSize
            color: Theme.text
        }
        Text {
            objectName: "moduleHeaderChevron"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Icons.lnr("E8DB")
            font.family: Icons.family
            Accessible.ignored: true
            font.pixelSize: 10
            color: Theme.hint
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: header.hasMore ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: header.clicked()
    }
}
