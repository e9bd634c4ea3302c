/*
 * Tells client messages by variant index; RejoinRoomMessage must end their group.
 */
#include "src/net/Message.h"

namespace lanes {

bool isClientMessage(const Message& message) {
    return message.index() <= Message(RejoinRoomMessage{}).index();
}

} // namespace lanes
