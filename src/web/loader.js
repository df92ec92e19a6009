// Starts the game in the page: picks the art's scale for this screen, fetches the packs (in
// parallel with compiling the program), unpacks them into the program's file system before
// main runs, and gives tests a hook on the program's state.
'use strict';

(function () {
  const message = document.getElementById('message');
  function show(text) {
    message.textContent = text;
    message.style.display = text ? 'block' : 'none';
  }

  // The page's address passes options on: ?showcase&tiles=144&still, ?nosound, ?density=1.
  const options = {};
  for (const [key, value] of new URLSearchParams(location.search)) options[key] = value === '' ? '1' : value;

  // The art scale for the drawable the canvas will have: 1000 drawable pixels of height per
  // unit, in quarter steps, at least 0.5; the smallest shipped scale that reaches it, else the
  // largest.
  function pickScale(shipped) {
    const density = Math.min(window.devicePixelRatio || 1, Math.max(1, Number(options.density) || 2));
    const height = window.innerHeight * density;
    const wanted = Math.max(0.5, Math.ceil(height / 1000 * 4 - 1e-9) / 4);
    const scales = shipped.slice().sort((a, b) => Number(a) - Number(b));
    const enough = scales.find((s) => Number(s) >= wanted - 1e-9);
    return enough !== undefined ? enough : scales[scales.length - 1];
  }

  async function fetchPack(name) {
    const [index, packed] = await Promise.all([
      fetch(name + '.json').then((r) => {
        if (!r.ok) throw new Error(name + '.json: ' + r.status);
        return r.json();
      }),
      fetch(name + '.pack.gz').then((r) => {
        if (!r.ok) throw new Error(name + '.pack.gz: ' + r.status);
        return r;
      }),
    ]);
    // Unpacked here: any static server can host the pack as it is.
    const stream = packed.body.pipeThrough(new DecompressionStream('gzip'));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    if (bytes.length !== index.size) throw new Error(name + ': unpacked size ' + bytes.length + ', expected ' + index.size);
    return { index: index, bytes: bytes };
  }

  async function start() {
    const packs = await fetch('data/packs.json').then((r) => r.json());
    const shipped = Object.keys(packs.art);
    const scale = shipped.find((s) => Number(s) === Number(options.artScale)) || pickScale(shipped);
    const artPack = packs.art[scale];
    const loading = Promise.all([fetchPack(packs.content), fetchPack(artPack)]);

    const module = {
      mjOptions: options,
      mjShowMessage: show,
      canvas: document.getElementById('canvas'),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [
        (m) => {
          m.addRunDependency('packs');
          loading.then((loaded) => {
            for (const pack of loaded) {
              for (const file of pack.index.files) {
                const folder = file.path.substring(0, file.path.lastIndexOf('/'));
                m.FS.mkdirTree(folder);
                m.FS.writeFile(file.path, pack.bytes.subarray(file.offset, file.offset + file.size));
              }
            }
            m.removeRunDependency('packs');
          }, (error) => show('The game could not be loaded: ' + error.message));
        },
      ],
    };
    const game = await createMahjong(module);
    window.mahjong = game;
    // The test hook: the program's state, and a way to change what the player keeps.
    window.mahjongTest = {
      state: () => (game.mjProgram ? JSON.parse(game.UTF8ToString(game._mj_test_state(game.mjProgram))) : null),
      addCoins: (n) => game._mj_test_add_coins(game.mjProgram, n),
    };
  }

  start().catch((error) => show('The game could not be started: ' + error.message));
})();
