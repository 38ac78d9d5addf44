import QtQuick
import Varuno

// The personal tab: the round avatar with name, home town, membership lines and the buy
// button, the sign-out menu, then the user's album groups with a delete menu where the
// group allows it.
ListPage {
    id: page
    tab: VarunoTab.Me
    objectName: "mePage"
    listName: "meList"
    modelName: "entries"
    spacing: 4
    reuseItems: false
    header: userBlock
    delegate: Loader {
        id: entry
        required property int index
        required property var record
        height: ListView.view.height
        sourceComponent: record.heading ? heading : album
        Component {
            id: heading
            Item {
                objectName: "meGroupHeading"
                width: caption.width + 16 + 8
                height: entry.height
                MongolText {
                    id: caption
                    x: 16
                    y: 8
                    text: entry.record.text
                    maxLines: 1
                    height: Math.min(naturalHeight, parent.height - 16)
                    font.family: Theme.titleFontFamily
                    font.pixelSize: Theme.titleFontSize
                    color: Theme.text
                }
            }
        }
        Component {
            id: album
            MongolListTile {
                id: tile
                objectName: "meAlbum_" + entry.record.album.id
                height: entry.height
                title: entry.record.album.nameText
                subtitle: entry.record.album.resumeText
                titleMaxLength: 240
                leading: cover
                trailing: entry.record.groupType >= 0 ? menuButton : null
                onClicked: page.controller.openAlbum(entry.index)
                Component {
                    id: cover
                    TesmarImage {
                        width: 50
                        height: 50
                        cornerRadius: 8
                        source: entry.record.album.photos
                    }
                }
                Component {
                    id: menuButton
                    IconButton {
                        objectName: "meAlbumMenu"
                        glyph: Icons.more
                        size: 18
                        color: Theme.hint
                        tooltip: Strings.text("more")
                        onClicked: menu.open()
                        MongolPopupMenu {
                            id: menu
                            y: parent.height
                            entries: [{ text: Strings.text("delete"), key: "delete" }]
                            onTriggered: key => page.controller.deleteAlbumNow(entry.index)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: userBlock
        Item {
            objectName: "meUser"
            width: column.width + 16
            height: ListView.view ? ListView.view.height : 0
            Column {
                id: column
                spacing: 10
                TesmarImage {
                    objectName: "meAvatar"
                    width: 200
                    height: 200
                    cornerRadius: 100
                    source: page.controller ? page.controller.avatar : ""
                }
                Row {
                    id: lines
                    spacing: 16
                    leftPadding: 16
                    readonly property real lineHeight: Math.max(60, parent.parent.height - 200 - 90)
                    MongolText {
                        objectName: "meName"
                        text: page.controller ? page.controller.name : ""
                        height: Math.min(naturalHeight, lines.lineHeight)
                        maxLines: 1
                        font.pixelSize: 18
                        color: Theme.text
                    }
                    MongolText {
                        objectName: "meHometown"
                        visible: page.controller && page.controller.hometown.length > 0
                        text: Strings.text("hometown") + (page.controller ? page.controller.hometown : "")
                        height: Math.min(naturalHeight, lines.lineHeight)
                        maxLines: 1
                        color: Theme.text
                    }
                    // Label and value share one line's height; the value (a date, a number)
                    // is whole first and the label gets what is left, not a fixed half.
                    Column {
                        objectName: "meMemberTime"
                        visible: page.controller && page.controller.member
                        MongolText {
                            objectName: "meMemberTimeLabel"
                            text: Strings.text("member_time") + " \uE238  "
                            height: Math.min(naturalHeight, lines.lineHeight - memberTime.height)
                            maxLines: 1
                            color: Theme.text
                        }
                        MongolText {
                            id: memberTime
                            objectName: "meMemberTimeValue"
                            text: page.controller ? page.controller.memberTime : ""
                            height: Math.min(naturalHeight, lines.lineHeight)
                            maxLines: 1
                            color: Theme.text
                        }
                    }
                    Column {
                        objectName: "meSongCount"
                        visible: page.controller && page.controller.member
                        MongolText {
                            text: Strings.text("download_songs") + " \uE238  "
                            height: Math.min(naturalHeight, lines.lineHeight - songCount.height)
                            maxLines: 1
                            color: Theme.text
                        }
                        MongolText {
                            id: songCount
                            objectName: "meSongCountLink"
                            text: page.controller ? page.controller.songCount : ""
                            height: Math.min(naturalHeight, lines.lineHeight)
                            maxLines: 1
                            color: "#1E88E5"
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: page.controller.openPurchases()
                            }
                        }
                    }
                    MongolButton {
                        objectName: "meBuy"
                        kind: "outlined"
                        text: Strings.text(page.controller && page.controller.member ? "add_vip" : "buy_vip")
                        onClicked: page.controller.buyNow()
                    }
                }
                IconButton {
                    objectName: "meLogoutMenu"
                    x: 5
                    glyph: Icons.lnr("E887")
                    size: 20
                    color: Theme.hint
                    tooltip: Strings.text("logout")
                    onClicked: logoutMenu.open()
                    MongolPopupMenu {
                        id: logoutMenu
                        y: parent.height
                        entries: [{ text: Strings.text("logout"), key: "logout" }]
                        onTriggered: key => page.controller.logout()
                    }
                }
            }
        }
    }
}
