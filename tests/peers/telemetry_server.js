// A telemetry server for the peer tests: listens on 127.0.0.1 on a free port and prints
// "port N"; then one line per thing it sees ("connection <query JSON>", "event <name> <JSON>",
// "heartbeat", "disconnect <reason>", and for every event frame the WebSocket took whole, even
// one that arrives while the server closes, "frame <length> <first 80 characters>"; an event's
// JSON longer than 64 KiB is given by its length). Commands on standard input, one per line:
//   drop              close every client's transport (the client should reconnect)
//   disconnect        send a Socket.IO DISCONNECT to every client
//   refuse on|off     answer new connections with CONNECT_ERROR
//   emit <name> <JSON> send an event to every client
//   frame <packet>    send a Socket.IO packet as written (e.g. 2["sc_x",{...}]) to every client,
//                     for frames that no encoder would make
// Options: --ping-interval MS --ping-timeout MS --no-answer (do not answer cs_init_session)
//   --port N (default: a free one) --max-payload BYTES (largest frame taken, default 1000000)
//   --close-after-init MS (send the first session a DISCONNECT and close it MS after its
//   sc_init_session)
const { Server } = require("socket.io");
const http = require("http");
const readline = require("readline");

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const answer = !args.includes("--no-answer");
const closeAfterInit = opt("--close-after-init", -1);
let closedOne = false;
let refuse = false;
let nextCode = 57;

const httpServer = http.createServer();
const io = new Server(httpServer, {
  path: "/publish/",
  transports: ["websocket"],
  pingInterval: opt("--ping-interval", 25000),
  pingTimeout: opt("--ping-timeout", 20000),
  maxHttpBufferSize: opt("--max-payload", 1000000),
});
const say = (line) => process.stdout.write(line + "\n");

io.use((socket, next) => (refuse ? next(new Error("refused by test")) : next()));
io.on("connection", (socket) => {
  say("connection " + JSON.stringify(socket.handshake.query));
  socket.conn.on("heartbeat", () => say("heartbeat"));
  socket.conn.transport.socket.on("message", (data, isBinary) => {
    const text = isBinary ? "" : data.toString();
    if (text.startsWith("42")) say("frame " + text.length + " " + text.slice(0, 80));
  });
  socket.onAny((name, arg) => {
    const json = JSON.stringify(arg === undefined ? null : arg);
    say("event " + name + " " + (json.length > 65536 ? json.length + " bytes" : json));
    if (name === "cs_init_session" && answer) {
      socket.emit("sc_remote_config", { remoteConfigData: { coinUpdateLevelBase: 2 }, mapKeyValue: { coinUpdateLevelBase: 3 } });
      socket.emit("sc_init_session", { status: 0, message: "Success", code: nextCode });
      if (closeAfterInit >= 0 && !closedOne) {
        closedOne = true;
        setTimeout(() => socket.disconnect(true), closeAfterInit);
      }
    }
  });
  socket.on("disconnect", (reason) => say("disconnect " + reason));
});

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  const [cmd, ...rest] = line.trim().split(" ");
  if (cmd === "drop") for (const s of io.sockets.sockets.values()) s.conn.close();
  else if (cmd === "disconnect") for (const s of io.sockets.sockets.values()) s.disconnect(true);
  else if (cmd === "refuse") refuse = rest[0] === "on";
  else if (cmd === "frame") for (const s of io.sockets.sockets.values()) s.conn.write(rest.join(" "));
  else if (cmd === "emit") {
    const name = rest[0];
    io.emit(name, JSON.parse(rest.slice(1).join(" ") || "null"));
  }
  say("ok " + cmd);
});
process.stdin.on("end", () => process.exit(0));

httpServer.listen(opt("--port", 0), "127.0.0.1", () => say("port " + httpServer.address().port));
