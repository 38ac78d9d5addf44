import QtQuick
import QtQuick.Controls
import Varuno

// The root object: the application frame with its routes, inside the toast host.
Item {
    id: root
    objectName: "myApp"

    StackView {
        id: stack
        objectName: "routeStack"
        anchors.fill: parent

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
                rest.push({ item: component(wanted[i].page), properties: { instanceId: wanted[i].instanceId } })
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

    DialogHost {
        anchors.fill: parent
    }

    ToastHost {
        anchors.fill: parent
    }
}
