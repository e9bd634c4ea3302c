/*
 * Ties a room of friends to the game. The lobby panel's buttons and the room commands host, join,
 * start or leave a session; update() ticks that session each frame and turns its stage into lobby
 * pages, race frames or a scene reload. The session, the options and the pending banner are
 * function statics, so they outlive this component, which goes with its scene: onDestroy() unhooks
 * it from the session and the next component's start() takes the session over. Race events come in
 * through raceEvent(), which feeds the race first and then puts results on the panel.
 */
#include "src/app/FriendsPlay.h"

#include "engine/console/CommandRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/app/RemoteAutoplay.h"
#include "src/app/prefabs/SkinModels.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/net/ServerWords.h"
#include "src/presentation/LobbyPanel.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/Ordinal.h"
#include "src/progression/StartCanvas.h"
#include "src/services/CommandHandlerController.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace lanes {

engine::Ref<FriendsPlay> FriendsPlay::instance;

namespace {

// A line for the next start screen: the room ended while its race reloaded the scene away.
std::string& pendingBanner() {
    static std::string text;
    return text;
}

void showStartScreen(bool show) {
    UiController* ui = UiController::instance.get();
    if (ui != nullptr && ui->startCanvas) {
        ui->showCanvas(ui->startCanvas->canvasGroup, show, false);
    }
}

std::string playerName() {
    return GameController::instance ? GameController::instance->playerName : std::string("Player");
}

// The player's chosen skin as the room knows skins: its place in the roster.
std::uint8_t playerSkin() {
    const GameController* game = GameController::instance.get();
    if (game == nullptr || !game->characterDatabase) {
        return 0;
    }
    const CharacterDatabase& skins = *game->characterDatabase;
    // A negative index, for a character that is not in the roster, becomes 0, the first skin.
    return static_cast<std::uint8_t>(
        std::max(0, skins.getCharacterIndex(skins.getPersistedChosenCharacter())));
}

// The colour of a skin's swatch in the lobby: its body's.
engine::Color swatchOf(std::uint8_t skin) {
    // The skin number comes from the room's member list, so it is checked against this game's
    // roster; one past its end gets a white swatch.
    const GameController* game = GameController::instance.get();
    if (game == nullptr || !game->characterDatabase ||
        skin >= game->characterDatabase->characterStubs.size()) {
        return engine::Color::white();
    }
    return SkinModels::swatch(game->characterDatabase->characterStubs[skin].key());
}

} // namespace

FriendsPlay::Options& FriendsPlay::options() {
    static Options made;
    return made;
}

// Holds one session at most: host() and join() do nothing while it is set, and an empty pointer
// means the player is in no room.
std::unique_ptr<RoomSession>& FriendsPlay::session() {
    static std::unique_ptr<RoomSession> current;
    return current;
}

// Clears the state that outlives a scene; the component itself is left alone.
void FriendsPlay::reset() {
    session().reset();
    pendingBanner().clear();
    options() = Options{};
}

void FriendsPlay::awake() {
    instance = this;
    if (CommandHandlerController* console = CommandHandlerController::Instance()) {
        // The commands are registered with this component as their owner, which is how onDestroy()
        // takes them out again before the next scene's component adds its own.
        registerCommands(console->registry);
    }
}

// The panel's choices as console commands, so that a script can host, join and race.
void FriendsPlay::registerCommands(engine::CommandRegistry& registry) {
    engine::Ref<FriendsPlay> self(this);
    registry.add(
        "room-host", "Host a room on this port (0: any free one), as the panel's Host button does",
        {engine::CommandParameter::integer("port", RoomSession::DEFAULT_PORT)},
        [self](const engine::CommandArguments& arguments) {
            if (self) {
                // The port goes through the options because host() reads it there. Numbers outside
                // the range are pulled in: 70000 becomes 65535 and -5 becomes 0, any free port.
                options().hostPort =
                    static_cast<std::uint16_t>(std::clamp(arguments.getInt("port"), 0, 65535));
                self->openPanel();
                self->host();
            }
        },
        this);
    registry.add(
        "room-join", "Join the room CODE of the rooms server at HOST:PORT",
        {engine::CommandParameter::text("address"), engine::CommandParameter::text("code")},
        [self](const engine::CommandArguments& arguments) {
            if (self) {
                self->openPanel();
                self->lobby->showPage(LobbyPanel::Page::Join);
                self->join(arguments.getText("address"), arguments.getText("code"));
            }
        },
        this);
    registry.add(
        "room-ready", "Mark the player ready in the room (at once, or as soon as the join is through)", {},
        [self](const engine::CommandArguments&) {
            if (self) {
                // Just a note: update() sends the ready mark in the first frame in which the room
                // is in its lobby stage with no race running. That lets a script give this command
                // right after room-join, before the connection stands.
                self->readyOnArrival = true;
            }
        },
        this);
    registry.add(
        "room-start", "Start the room's race (the host only)", {},
        [](const engine::CommandArguments&) {
            // Needs no component, since the session is a static that lives on between scenes.
            if (session()) {
                session()->startRace();
            }
        },
        this);
    registry.add(
        "room-leave", "Leave the room", {},
        [self](const engine::CommandArguments&) {
            if (self) {
                // The empty reason means that no banner is shown for a leave the player asked for.
                self->sessionEnded("");
            }
        },
        this);
}

void FriendsPlay::onDestroy() {
    if (CommandHandlerController* console = CommandHandlerController::Instance()) {
        console->registry.removeOwnedBy(this);
    }
    race.end();
    // The handler captures this component while the session lives on, so an event arriving after
    // this point would otherwise call into a destroyed object.
    if (session()) {
        session()->onRaceEvent = nullptr;
    }
    // The slot is cleared only while it still names this component; a successor that has already
    // put itself there in awake() stays.
    if (instance.get() == this) {
        instance.reset();
    }
}

void FriendsPlay::start() {
    if (!lobby) {
        return;
    }
    lobby->onHost = [this] { host(); };
    lobby->onJoin = [this](const std::string& address, const std::string& code) { join(address, code); };
    lobby->onReady = [](bool ready) {
        if (session()) {
            session()->setReady(ready);
        }
    };
    lobby->onStart = [] {
        if (session()) {
            session()->startRace();
        }
    };
    lobby->onLeave = [this] { sessionEnded(""); };
    lobby->onClosed = [] { showStartScreen(true); };
    // Shown once: the text is cleared so that later scenes do not repeat it.
    if (!pendingBanner().empty()) {
        lobby->showBanner(pendingBanner());
        pendingBanner().clear();
    }
    // The race display's Leave during a room's race leaves the room; the game flow then goes back to
    // the start screen as from a race of its own.
    if (GameController::instance) {
        engine::Ref<FriendsPlay> self(this);
        GameController::instance->events.roundQuit.connect([self](const RoundQuit&) {
            // Quitting a race outside a room passes through here untouched. In a room the session
            // is dropped directly rather than through sessionEnded(), which would reload the scene
            // itself on top of the game flow's own return. The text waits for the next scene's
            // start().
            if (self && self->racing()) {
                self->race.end();
                session().reset();
                pendingBanner() = "You left the room";
            }
        });
    }
    // Back from a race: the scene came up again with the player still in the room.
    if (session()) {
        // onDestroy() of the previous component emptied this handler, so it has to be set again
        // here. refreshLobby() below fills the page only if the room is in its lobby stage; during
        // a race update() hides the page again.
        session()->onRaceEvent = [this](const Message& event) { raceEvent(event); };
        lobby->showPage(LobbyPanel::Page::Lobby);
        refreshLobby();
    }
}

void FriendsPlay::openPanel() {
    if (!lobby) {
        return;
    }
    // The start screen and the panel take turns: this hides the one and shows the other, and
    // closePanel() does the reverse.
    showStartScreen(false);
    lobby->showBanner("");
    lobby->showPage(LobbyPanel::Page::Choose);
}

void FriendsPlay::closePanel() {
    if (lobby) {
        lobby->showPage(LobbyPanel::Page::Hidden);
    }
    showStartScreen(true);
}

void FriendsPlay::host() {
    if (session()) {
        return;
    }
    try {
        // Services set in the options take precedence; otherwise they are built from the game's
        // words. The rounds and the skin count are then replaced by this game's own wherever those
        // are loaded.
        Room::Services services = options().hostServices
                                      ? options().hostServices()
                                      : ServerWords::services(ServerWords::CATEGORIES_PER_RACE);
        // The room races the last rounds of this game's own tournament.
        if (RoundController::instance && !RoundController::instance->rounds.empty()) {
            services.rounds = RoundController::instance->rounds;
        }
        // Everyone's skin is one of this game's roster.
        if (GameController::instance && GameController::instance->characterDatabase) {
            services.skinCount =
                static_cast<int>(GameController::instance->characterDatabase->characterStubs.size());
        }
        // The session is made before connect() stores anything, so when hosting throws, for
        // example because the port is taken, session() stays empty and the player can try again.
        connect(RoomSession::host(options().hostPort, playerName(), playerSkin(), std::move(services),
                                  options().session));
    } catch (const std::exception& failure) {
        engine::Log::warning(fmt::format("Cannot host a room: {0}", failure.what()));
        if (lobby) {
            lobby->showNotice(
                fmt::format("Cannot host on port {0}: is another server using it?", options().hostPort));
        }
    }
}

void FriendsPlay::join(const std::string& address, const std::string& code) {
    if (session()) {
        return;
    }
    std::string text = address;
    // An address without a colon gets the default port, so a bare computer name is enough.
    if (text.find(':') == std::string::npos) {
        text += fmt::format(":{0}", RoomSession::DEFAULT_PORT);
    }
    const auto hostAndPort = RemoteAutoplay::parseAddress(text);
    if (!hostAndPort) {
        lobby->showNotice("The address is a computer's name or number and a port: host:port");
        return;
    }
    connect(RoomSession::join(hostAndPort->first, hostAndPort->second, code, playerName(), playerSkin(),
                              options().session));
}

// Takes ownership of a session that may still be connecting. Its outcome shows up later, in the
// stages that update() reads, and the event handler is in place before the first tick there.
void FriendsPlay::connect(std::unique_ptr<RoomSession> made) {
    session() = std::move(made);
    session()->onRaceEvent = [this](const Message& event) { raceEvent(event); };
    if (lobby) {
        lobby->showNotice("Connecting...");
    }
}

void FriendsPlay::update() {
    RoomSession* room = session().get();
    if (room == nullptr || !lobby) {
        return;
    }
    // Compared before and after the tick, so the banner changes only when the line is lost or
    // comes back. Setting it every frame would wipe the other banners, such as the one for the
    // player's finish.
    const bool wasReconnecting = room->reconnecting();
    room->tick(engine::Time::unscaledDeltaTime());
    if (room->reconnecting() != wasReconnecting) {
        lobby->showBanner(room->reconnecting() ? "Connection lost: taking your place back..." : "");
    }
    // The scene is on its way out: the next one takes over from the session as it then stands.
    if (sceneGoing) {
        // The session has been ticked above all the same, so the room goes on being served while
        // the scene is reloading.
        return;
    }
    switch (room->stage()) {
    case RoomSession::Stage::Connecting:
    case RoomSession::Stage::Joining:
        return;
    case RoomSession::Stage::Refused: {
        // Copied before the reset, which destroys the session that holds the text. `room` dangles
        // from there on, hence the return.
        const std::string why = room->notice();
        session().reset();
        lobby->showNotice(why);
        return;
    }
    case RoomSession::Stage::Closed:
        // sessionEnded() takes the text by value, so it survives the end of the session it came
        // from.
        sessionEnded(room->notice());
        return;
    case RoomSession::Stage::Racing:
        // A new round's race (or the round taken up again after a lost line): the scene comes up
        // afresh for it, as between the game's own rounds, and builds it there.
        if (raceBegun != room->racesStarted()) {
            if (race.running()) {
                race.end();
                reloadScene();
                return;
            }
            raceBegun = room->racesStarted();
            lobby->showPage(LobbyPanel::Page::Hidden);
            race.begin(*room);
        }
        race.frame(*room);
        return;
    case RoomSession::Stage::BetweenRounds:
        // The racers keep moving behind the round's result page. The countdown does not run in
        // this stage, so the page stays until the next round's race starts.
        race.frame(*room);
        return;
    case RoomSession::Stage::Lobby:
        break;
    }
    if (race.running()) {
        // The race's result is up: the racers run on past the line until the lobby comes back.
        race.frame(*room);
        // Unscaled time, so a slowed or paused game does not stretch the wait. The countdown was
        // set when the result was shown.
        resultLeft -= engine::Time::unscaledDeltaTime();
        if (resultLeft <= 0) {
            backToTheRoom();
        }
        return;
    }
    // True only in the frame in which the lobby page comes up, so the log line is written once per
    // arrival and not every frame.
    if (lobby->page() != LobbyPanel::Page::Lobby) {
        lobby->showPage(LobbyPanel::Page::Lobby);
        if (room->hosting()) {
            engine::Log::info(
                fmt::format("Hosting room {0}: friends join at {1}", room->roomCode(), room->hostAddress()));
        }
    }
    // The start screen wakes with the scene; the lobby stands in for it while the player is in a room.
    showStartScreen(false);
    if (readyOnArrival) {
        // Cleared before it is sent, so that the player can take the ready mark back without it
        // being set again in the next frame.
        readyOnArrival = false;
        room->setReady(true);
    }
    // Refilled every frame, so joins, leaves and ready marks appear without events of their own.
    refreshLobby();
}

void FriendsPlay::refreshLobby() {
    const RoomSession* room = session().get();
    // start() calls this in whatever stage the session is, so the stage is checked here as well.
    if (room == nullptr || !lobby || room->stage() != RoomSession::Stage::Lobby) {
        return;
    }
    // Only the host gets the address to pass on; the others get an empty text.
    lobby->showRoom(room->roomCode(), room->hosting() ? room->hostAddress() : std::string(), room->hosting());
    std::vector<LobbyPanel::Member> members;
    for (const RoomMember& member : room->members()) {
        LobbyPanel::Member shown;
        shown.name = member.name;
        shown.ready = member.ready;
        shown.host = member.host;
        shown.computer = member.computer;
        // Without a seat of its own yet, the player is marked on no row.
        shown.you = room->ownSeat() && *room->ownSeat() == member.seat;
        shown.skin = swatchOf(member.skin);
        members.push_back(std::move(shown));
    }
    lobby->showMembers(members, room->hosting() && room->everyoneReady());
}

void FriendsPlay::raceEvent(const Message& event) {
    // The race gets each event before the panel does, whether or not there is a lobby to show
    // anything.
    race.handle(event);
    const RoomSession* room = session().get();
    // Only the finish in the player's own lane raises the banner; the other racers' finishes go to
    // the race alone.
    if (const auto* finished = std::get_if<RacerFinishedMessage>(&event);
        finished && room != nullptr && finished->lane == room->race().yourLane && lobby) {
        lobby->showBanner(
            fmt::format("You finished {0}: the others are still racing", ordinal(finished->place)));
    }
    if (!lobby) {
        return;
    }
    if (const auto* result = std::get_if<RoundResultMessage>(&event)) {
        showRoundResult(*result);
    } else if (const auto* tournament = std::get_if<TournamentResultMessage>(&event)) {
        showTournamentResult(*tournament);
    }
}

namespace {

// The name the results give a lane: "You" for the player's.
std::string racerName(const RoomSession& room, std::uint8_t lane) {
    if (lane == room.race().yourLane) {
        return "You";
    }
    for (const RaceRacerInfo& racer : room.race().racers) {
        if (racer.lane == lane) {
            return racer.name;
        }
    }
    // Lanes count from 0, so an unknown lane 0 reads "Lane 1".
    return fmt::format("Lane {0}", lane + 1);
}

} // namespace

void FriendsPlay::showRoundResult(const RoundResultMessage& result) {
    const RoomSession* room = session().get();
    if (room == nullptr) {
        return;
    }
    std::vector<std::string> lines;
    // The order lists lanes from first to last, so the place is the index plus one.
    for (std::size_t i = 0; i < result.order.size(); ++i) {
        lines.push_back(
            fmt::format("{0}  {1}", ordinal(static_cast<int>(i + 1)), racerName(*room, result.order[i])));
    }
    const int rounds = room->race().rounds;
    // Rounds count from 1: of three, round 3 is the last. A race of a single round is headed
    // "Result" without a number.
    const bool last = result.round >= rounds;
    const std::string heading = rounds > 1 ? fmt::format("Round {0} of {1}", result.round, rounds) : "Result";
    std::string next = "Back to the room in a moment";
    if (!last) {
        const bool raced = room->race().yourLane != RaceStartedMessage::NO_LANE;
        // Eliminations are listed by seat, unlike the finishing order, which goes by lane; the
        // player's seat is therefore what is looked up.
        const bool out = room->ownSeat() && std::find(result.eliminated.begin(), result.eliminated.end(),
                                                      *room->ownSeat()) != result.eliminated.end();
        // Having no lane is tested first, so a player who only watched this round gets the neutral
        // line and is not told again of being out.
        next = !raced ? "The next round starts in a moment"
               : out  ? "You are out: you watch the next rounds"
                      : fmt::format("You go on! The next round starts in a moment");
    }
    lobby->showBanner("");
    lobby->showResult(heading, lines, next);
    lobby->showPage(LobbyPanel::Page::Result);
    // Counted down in update() once the room is back in its lobby stage with the race still
    // running.
    resultLeft = RESULT_SECONDS;
}

void FriendsPlay::showTournamentResult(const TournamentResultMessage& result) {
    const RoomSession* room = session().get();
    if (room == nullptr) {
        return;
    }
    std::vector<std::string> lines;
    for (const TournamentStanding& standing : result.standings) {
        // A seat whose member is no longer in the room keeps this name: seat 0 reads "Seat 1". For
        // the player's own seat, "You" replaces either name.
        std::string name = fmt::format("Seat {0}", standing.seat + 1);
        for (const RoomMember& member : room->members()) {
            if (member.seat == standing.seat) {
                name = member.name;
            }
        }
        if (room->ownSeat() && *room->ownSeat() == standing.seat) {
            name = "You";
        }
        lines.push_back(fmt::format("{0}  {1}", ordinal(standing.place), name));
    }
    const std::string winner = result.winner.empty() ? std::string("Nobody reached the final")
                                                     : fmt::format("{0} won the tournament", result.winner);
    lobby->showBanner("");
    lobby->showResult("Tournament", lines, winner + "\nBack to the room in a moment");
    lobby->showPage(LobbyPanel::Page::Result);
    // Starts the countdown afresh, so the standings get their full time even when they follow
    // right after the last round's result.
    resultLeft = RESULT_SECONDS;
}

void FriendsPlay::backToTheRoom() {
    race.end();
    // The scene comes up again as after a race of the game's own; start() finds the session.
    reloadScene();
}

void FriendsPlay::reloadScene() {
    // Not cleared again in this component: until it goes with its scene, update() just ticks the
    // session and starts no pages, races or second reload.
    sceneGoing = true;
    if (GameController::instance) {
        GameController::instance->restartLevel();
    }
}

void FriendsPlay::sessionEnded(std::string why) {
    // Read before race.end(), because it decides below between a scene reload and a plain return
    // to the start screen.
    const bool wasRacing = race.running();
    race.end();
    if (session()) {
        // Emptied before leave(), so nothing the session reports on its way out reaches
        // raceEvent() for a race that has ended.
        session()->onRaceEvent = nullptr;
        session()->leave();
        session().reset();
    }
    if (wasRacing) {
        // This scene's lobby goes with the reload, so the reason is kept for the next scene's
        // start() to show.
        pendingBanner() = why;
        reloadScene();
        return;
    }
    closePanel();
    if (lobby && !why.empty()) {
        lobby->showBanner(why);
    }
}

} // namespace lanes
