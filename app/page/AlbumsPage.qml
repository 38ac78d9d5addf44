import QtQuick
import Varuno

// The albums of one album group, side by side; a click opens the album.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: -1
    readonly property var controller: Navigation.controller("AlbumsController", Router.paramsOf(instanceId).id || "")
    objectName: "albumsPage"

    LoadStateView {
        anchors.fill: parent
        controller: page.controller
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "albumList"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 4
                    model: page.controller ? page.controller.albums : null
                    delegate: MongolListTile {
                        id: tile
                        required property int index
                        required property var record
                        objectName: "albumRow_" + record.id
                        height: ListView.view.height
                        title: record.nameText
                        subtitle: record.resumeText
                        titleMaxLength: 260
                        leading: cover
                        onClicked: page.controller.open(tile.index)
                        Component {
                            id: cover
                            TesmarImage {
                                width: 50
                                height: 50
                                cornerRadius: 8
                                source: tile.record.photos
                            }
                        }
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
