import QtQuick
import QtQuick.Controls
import Varuno

// Shows a page controller by its load state: a spinner while loading, a picture with a
// caption when the result failed or came back empty, else the page's own content.
Item {
    id: view
    objectName: "loadStateView"
    // The controller shown (value, status).
    property var controller
    // The content for a loaded value; its item gets the value in a "value" property.
    property Component builder
    // Replaces the default empty view when given.
    property Component emptyView
    // Replaces the default error view when given; its item gets "errorMessage".
    property Component errorView
    // When set, the default error view offers a retry that calls it.
    property var refreshAction

    readonly property int status: controller ? controller.status : LoadStatus.Loading

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: {
            switch (view.status) {
            case LoadStatus.Loading: return spinner
            case LoadStatus.Error: return view.errorView ? view.errorView : defaultError
            case LoadStatus.Empty: return view.emptyView ? view.emptyView : defaultEmpty
            default: return view.builder
            }
        }
        onLoaded: {
            if (view.status === LoadStatus.Success && item.hasOwnProperty("value"))
                item.value = Qt.binding(() => view.controller ? view.controller.value : undefined)
            if (view.status === LoadStatus.Error && view.errorView && item.hasOwnProperty("errorMessage"))
                item.errorMessage = Qt.binding(() => view.controller ? view.controller.errorMessage : "")
        }
    }

    Component {
        id: spinner
        Item {
            objectName: "loadStateLoading"
            // Spinning only while seen: a hidden spinner still drives frames.
            BusyIndicator {
                anchors.centerIn: parent
                running: view.visible
            }
        }
    }
    Component {
        id: defaultError
        Item {
            objectName: "loadStateError"
            // The vertical caption and the retry stand beside the picture, as lines of
            // vertical text follow each other.
            Row {
                anchors.centerIn: parent
                spacing: 12
                Image {
                    objectName: "loadStateErrorPicture"
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/images/failed.png"
                    width: 200
                    height: 150
                    fillMode: Image.PreserveAspectFit
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    MongolText {
                        objectName: "loadStateErrorCaption"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Strings.text("failed")
                        height: Math.min(naturalHeight, 100)
                        color: Theme.hint
                    }
                    IconButton {
                        objectName: "loadStateRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: typeof view.refreshAction === "function"
                        glyph: FrameIcons.refresh
                        size: 24
                        color: Theme.primary
                        onClicked: view.refreshAction()
                    }
                }
            }
        }
    }
    Component {
        id: defaultEmpty
        Item {
            objectName: "loadStateEmpty"
            Column {
                anchors.centerIn: parent
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: "qrc:/images/empty.png"
                    width: 200
                    fillMode: Image.PreserveAspectFit
                }
                MongolText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Strings.text("empty")
                    height: Math.min(naturalHeight, 100)
                    color: Theme.hint
                }
            }
        }
    }
}
