import QtQuick
import QtQuick.Controls
import Varuno

// The root object: the frame around the route stack, the dialogs and the notices. The frame
// stays put while the screens inside it change; each screen names its rail tab.
Item {
    id: root
    objectName: "myApp"

    VarunoScaffold {
        id: scaffold
        anchors.fill: parent
        tab: stack.currentItem && stack.currentItem.tab !== undefined ? stack.currentItem.tab : -1

        StackView {
            id: stack
            objectName: "routeStack"
            anchors.fill: parent
            clip: true
            pushEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
            pushExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
            popEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
            popExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
            replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
            replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

            function itemId(i) {
                const item = stack.get(i, StackView.DontLoad)
                return item ? item.instanceId : ""
            }
            function component(page) {
                const c = Qt.createComponent(page)
                if (c.status === Component.Error)
                    console.error("page failed to load:", page, c.errorString())
                return c
            }
            // Brings the view in line with the router's stack with the fewest changes.
            function sync() {
                const wanted = Router.entries()
                let same = 0
                while (same < stack.depth && same < wanted.length && itemId(same) === wanted[same].instanceId)
                    ++same
                const rest = []
                for (let i = same; i < wanted.length; ++i)
                    rest.push({ item: component(wanted[i].page),
                                properties: { instanceId: wanted[i].instanceId, route: wanted[i].route } })
                if (same === stack.depth) {
                    for (const r of rest)
                        stack.push(r.item, r.properties)
                } else if (rest.length === 0) {
                    stack.pop(stack.get(same - 1))
                } else if (same === 0) {
                    stack.clear()
                    for (const r of rest)
                        stack.push(r.item, r.properties)
                } else {
                    stack.replace(stack.get(same), rest[0].item, rest[0].properties)
                    for (let j = 1; j < rest.length; ++j)
                        stack.push(rest[j].item, rest[j].properties)
                }
            }
            Connections {
                target: Router
                function onStackChanged() { stack.sync() }
            }
            Component.onCompleted: {
                Router.start()
                stack.sync()
            }
        }
    }

    Loader {
        objectName: "playingPageLoader"
        anchors.fill: parent
        active: Playing.pageOpen
        source: "qrc:/qt/qml/Varuno/page/PlayingPage.qml"
    }

    UpdateDialogView {
        anchors.fill: parent
    }

    ShareDialogView {
        anchors.fill: parent
    }

    LoginDialogView {
        anchors.fill: parent
    }

    CreateAlbumDialog {
        anchors.fill: parent
    }

    DialogHost {
        anchors.fill: parent
    }

    ToastHost {
        anchors.fill: parent
    }

    WindowEdges {
        anchors.fill: parent
    }
}
