import QtQuick
import QtQuick.Controls
import Varuno

// The root object: the frame around the route stack, the dialogs and the notices. The frame
// stays put while the screens inside it change; each screen names its rail tab.
Item {
    id: root
    objectName: "myApp"
    // The frame's keys come here when nothing inside takes them first.
    focus: true
    Keys.onPressed: event => {
        event.accepted = DesktopKeys.keyPressed(event.key, event.modifiers, root.Window.activeFocusItem)
    }
    Component.onCompleted: DesktopKeys.setFrame(root, [scaffold, playingPageLoader])
    Connections {
        target: DesktopKeys
        function onTypingLeft() { root.forceActiveFocus() }
    }
    // A focused item that goes away (a screen closed, a dialog hidden) hands the keys back to
    // the frame rather than to nothing.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const w = root.Window.window
            if (w && (!w.activeFocusItem || w.activeFocusItem === w.contentItem))
                Qt.callLater(() => { if (!w.activeFocusItem || w.activeFocusItem === w.contentItem) root.forceActiveFocus() })
        }
    }

    VarunoScaffold {
        id: scaffold
        anchors.fill: parent
        // qmllint disable type
        tab: stack.currentItem && stack.currentItem.tab !== undefined ? stack.currentItem.tab : -1
        // qmllint enable type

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

            function component(page) {
                const c = Qt.createComponent(page)
                if (c.status === Component.Error)
                    console.error("page failed to load:", page, c.errorString())
                return c
            }
            // Follows the router's plan for bringing the view in line with its stack.
            function sync() {
                const shown = []
                for (let i = 0; i < stack.depth; ++i)
                    shown.push(stack.get(i, StackView.DontLoad).instanceId)
                const plan = Router.plan(shown)
                const items = plan.items.map(e => {
                    const properties = { instanceId: e.instanceId, route: e.route }
                    if (e.controller)
                        properties.controller = e.controller
                    return { item: component(e.page), properties: properties }
                })
                if (plan.op === "push") {
                    for (const r of items)
                        stack.push(r.item, r.properties)
                } else if (plan.op === "pop") {
                    stack.pop(stack.get(plan.keep - 1))
                } else if (plan.op === "clear") {
                    stack.clear()
                    for (const r of items)
                        stack.push(r.item, r.properties)
                } else if (plan.op === "replace") {
                    stack.replace(stack.get(plan.keep), items[0].item, items[0].properties)
                    for (let j = 1; j < items.length; ++j)
                        stack.push(items[j].item, items[j].properties)
                }
            }
            Connections {
                target: Router
                function onStackChanged() { stack.sync() }
            }
            // A new screen starts with the keys in the frame; a screen that wants them (search)
            // takes them once it is shown.
            onCurrentItemChanged: root.forceActiveFocus()
            Component.onCompleted: {
                Router.start()
                stack.sync()
            }
        }
    }

    Loader {
        id: playingPageLoader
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
