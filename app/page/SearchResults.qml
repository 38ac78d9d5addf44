import QtQuick
import Varuno

// The two result sections side by side, singers first, each cut to its first entries
// until its link expands it.
Item {
    id: results
    property var value
    property var controller
    readonly property int collapsedCount: 5

    Flickable {
        id: scroller
        objectName: "searchResults"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        contentWidth: row.width
        contentHeight: height
        // Back on the tab, the results stand where the user left them.
        Component.onCompleted: contentX = results.controller ? results.controller.scrollPosition : 0
        onContentXChanged: if (results.controller) results.controller.scrollPosition = contentX

        Row {
            id: row
            height: scroller.height
            spacing: 2

            SectionHeading {
                objectName: "singerHeading"
                visible: singerRepeater.count > 0
                text: Strings.text("singer")
            }
            Repeater {
                id: singerRepeater
                model: results.controller ? results.controller.singers : null
                delegate: SingerTile {
                    required property int index
                    height: row.height
                    visible: !results.controller.singersCollapsed || index < results.collapsedCount
                    onClicked: results.controller.openSinger(index)
                }
            }
            CollapseLink {
                objectName: "singersCollapse"
                visible: singerRepeater.count > results.collapsedCount
                collapsed: results.controller ? results.controller.singersCollapsed : true
                onClicked: results.controller.singersCollapsed = !results.controller.singersCollapsed
            }

            SectionHeading {
                objectName: "songHeading"
                visible: songRepeater.count > 0
                text: Strings.text("song")
            }
            Repeater {
                id: songRepeater
                model: results.controller ? results.controller.songs : null
                delegate: MongolListTile {
                    id: songTile
                    required property int index
                    required property var record
                    objectName: "searchSong_" + record.id
                    height: row.height
                    visible: !results.controller.songsCollapsed || index < results.collapsedCount
                    title: record.name
                    subtitle: record.sn
                    selected: record.id === PlayService.currentSongId
                    onClicked: results.controller.playSong(index)
                }
            }
            CollapseLink {
                objectName: "songsCollapse"
                visible: songRepeater.count > results.collapsedCount
                collapsed: results.controller ? results.controller.songsCollapsed : true
                onClicked: results.controller.songsCollapsed = !results.controller.songsCollapsed
            }
        }
    }
    MouseWheelHorizontalDispatcher {
        target: scroller
    }

    component SectionHeading: Item {
        property alias text: heading.text
        implicitWidth: heading.implicitWidth + 18 + 8
        height: row.height
        MongolText {
            id: heading
            x: 18
            y: 8
            maxLines: 1
            height: Math.min(naturalHeight, parent.height - 16)
            font.family: Theme.titleFontFamily
            font.pixelSize: Theme.titleFontSize
            color: Theme.text
        }
    }
    component CollapseLink: Item {
        id: link
        property bool collapsed: true
        signal clicked()
        width: 40
        height: row.height
        MongolText {
            anchors.centerIn: parent
            text: Strings.text(link.collapsed ? "un_collapse" : "collapse")
            maxLines: 1
            height: Math.min(naturalHeight, parent.height - 16)
            color: Theme.primary
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: link.clicked()
        }
    }
}
