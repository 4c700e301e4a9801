// The page around the programs: it picks the files, runs one program at a
// time on them, and takes back what the program wrote.
//
// A program sees its files in its own memory file system (in /work, its
// working folder), copied in when it starts. A file it writes whole comes back
// here (suiteFileWritten, called by toolkit/web_platform.cpp before the write
// counts as done): written to the user's file through the File System Access
// API where the page holds a handle on it, or offered as a download. The
// browser asks the user's leave to write at the first SAVE (a press of a key
// or a button, so the question may be asked).
'use strict';

const page = (() => {
  const work = '/work';
  const $ = id => document.getElementById(id);
  const canWriteBack = 'showOpenFilePicker' in window;
  const scripts = {};      // program name -> promise of its factory
  let running = null;      // {module, files, program}
  const downloads = [];    // what SAVE offered, for the tests too

  function status(text) { $('status').textContent = text; }
  function message(text) { $('messages').textContent += text + '\n'; }

  function factoryOf(program) {
    if (!scripts[program]) {
      scripts[program] = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = program + '.js';
        script.onload = () => {
          const factory = window['create' + program[0].toUpperCase() + program.slice(1)];
          if (typeof factory === 'function') resolve(factory);
          else reject(new Error(program + ' is not part of this page'));
        };
        script.onerror = () => reject(new Error(program + ' is not part of this page'));
        document.head.appendChild(script);
      });
    }
    return scripts[program];
  }

  function offerDownload(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type: type || 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    downloads.push({name, bytes: new Uint8Array(bytes)});
  }

  // A file written whole by the program: `from` holds the bytes, `to` is the
  // name it goes under. 0 when it reached the user (or is no file of the
  // user's: a scratch file); otherwise the program reports a failure.
  async function fileWritten(from, to) {
    if (!running) return 0;
    const name = to.startsWith(work + '/') ? to.slice(work.length + 1) : to;
    const file = running.files.get(name);
    if (!file || !file.output) return 0;
    try {
      const bytes = running.module.FS.readFile(from);
      if (file.handle) {
        // Changed by another program since the page last looked (a SAVE
        // pressed before the page had the focus back): never written over
        // unseen. The change is taken in, so the next SAVE warns as usual.
        if ((await file.handle.getFile()).lastModified !== file.lastModified) {
          await takeOutsideChanges();
          throw new Error('another program changed it; press SAVE again to see');
        }
        const writable = await file.handle.createWritable();
        try {
          await writable.write(bytes);
          await writable.close();
        } catch (error) {
          await writable.abort().catch(() => {});
          throw error;
        }
        file.lastModified = (await file.handle.getFile()).lastModified;
        status('Saved ' + name + ' (' + bytes.length + ' bytes) to your file.');
      } else {
        offerDownload(name, bytes);
        status('SAVE offered ' + name + ' as a download (' + bytes.length + ' bytes).');
      }
      return 0;
    } catch (error) {
      status('Could not write ' + name + ': ' + error.message);
      return 1;
    }
  }

  // Another program may have changed a file the page can write back: its
  // new bytes replace the program's copy (a new file at the name, as another
  // program's SAVE makes one), so SAVE warns before writing over them.
  async function takeOutsideChanges() {
    if (!running) return;
    for (const [name, file] of running.files) {
      if (!file.handle) continue;
      try {
        const now = await file.handle.getFile();
        if (now.lastModified === file.lastModified || !running) continue;
        file.lastModified = now.lastModified;
        const FS = running.module.FS;
        FS.writeFile(work + '/.outside', new Uint8Array(await now.arrayBuffer()));
        FS.rename(work + '/.outside', work + '/' + name);
      } catch (error) {
        // Unreadable now: the program finds out when it reads it.
      }
    }
  }

  // Runs `program` with `args`; `files` maps each name in args to
  // {bytes, handle, output}: `bytes` copied in (none: no such file yet),
  // `output` when what the program writes there goes back to the user.
  async function run(program, args, files) {
    if (running) return null;
    $('messages').textContent = '';
    $('help').hidden = true;
    const fileMap = new Map(Object.entries(files));
    running = {program, files: fileMap, module: null};
    const writeBack = [...fileMap.values()].some(f => f.output && f.handle);
    const offered = [...fileMap.entries()].filter(([, f]) => f.output && !f.handle).map(([n]) => n);
    status(writeBack ? 'SAVE writes back to your file.'
                     : offered.length ? 'SAVE offers ' + offered.join(', ') + ' as a download.' : '');
    let ended;
    const done = new Promise(resolve => { ended = resolve; });
    try {
      const factory = await factoryOf(program);
      const module = await factory({
        print: message,
        printErr: message,
        canvas: $('canvas'),
        suiteFileWritten: fileWritten,
        suiteWindowOpened: open => document.body.classList.toggle('running', open),
        suiteScale: api.scale,
        suiteFirstFrame: () => {
          if (api.firstFrameMs === undefined) api.firstFrameMs = performance.now();
        },
        onExit: code => ended(code),
      });
      running.module = module;
      module.FS.mkdir(work);
      module.FS.chdir(work);
      for (const [name, file] of fileMap) {
        if (file.bytes) module.FS.writeFile(name, file.bytes);
        if (file.handle) file.lastModified = (await file.handle.getFile()).lastModified;
      }
      try {
        const code = module.callMain(args);
        // Without a wait the program has already ended; with one, main's
        // return comes through onExit.
        if (module.suiteEnded === undefined && !document.body.classList.contains('running')) ended(code);
      } catch (error) {
        if (error && error.name === 'ExitStatus') ended(error.status);
        else throw error;
      }
    } catch (error) {
      message(String(error && error.message || error));
      ended(1);
    }
    const code = await done;
    document.body.classList.remove('running');
    document.title = 'fieldplan suite';
    const result = {code, module: running.module};
    running = null;
    if (code !== 0) status(program + ' ended with exit code ' + code + '.');
    return result;
  }

  function extensionOf(name) { return (name.match(/\.[^.]*$/) || [''])[0].toLowerCase(); }

  // A file the user gave: an archive goes to tilescope, anything else to
  // fieldplan, which refuses what is no Scenario file in its own words.
  async function openUserFile(name, bytes, handle) {
    if (extensionOf(name) === '.mix') return openArchive(name, bytes);
    return run('fieldplan', [name], {[name]: {bytes, handle, output: true}});
  }

  function mapName() {
    const name = $('map-name').value.trim().replace(/[\\/]/g, '_');
    return name || 'new.map';
  }

  function openArchive(name, bytes) {
    const map = mapName();
    if (map === name) return run('tilescope', [name, map], {[name]: {bytes}});
    return run('tilescope', [name, map], {[name]: {bytes}, [map]: {output: true}});
  }

  async function fetchSample(name) {
    const response = await fetch('samples/' + name);
    if (!response.ok) throw new Error('samples/' + name + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  // Asks for a file: through the File System Access picker where there is
  // one (SAVE can then write back), through <input type=file> elsewhere.
  async function pickFile() {
    if (canWriteBack) {
      let handle;
      try {
        [handle] = await window.showOpenFilePicker();
      } catch (error) {
        return null;  // cancelled
      }
      const file = await handle.getFile();
      return {name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle};
    }
    return new Promise(resolve => {
      const input = $('file-input');
      input.value = '';
      input.onchange = async () => {
        const file = input.files[0];
        resolve(file ? {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())} : null);
      };
      input.click();
    });
  }

  // plotshot's options as the controls give them, as --name=value so that
  // plotshot itself judges every value, in its command line's words.
  function pictureOptions() {
    const kind = $('picture-kind').value;
    const options = ['--scale=' + $('picture-scale').value.trim()];
    if (kind === '--all') options.push('--all');
    if (kind === '--offset') options.push('--offset=' + $('picture-offset').value.trim());
    if (kind === '' && $('picture-plane').value) options.push('--plane=' + $('picture-plane').value);
    return options;
  }

  // plotshot with `options` (pictureOptions' form): the pictures are written
  // in its memory and offered as downloads (a large archive's contact sheet
  // is several, numbered). Returns the first, or null.
  async function picture(name, bytes, options) {
    const option = prefix => (options.find(o => o.startsWith(prefix)) || '').slice(prefix.length);
    const what = options.includes('--all') ? 'sheet' : option('--offset=') || option('--plane=');
    const stem = name.replace(/\.[^.]*$/, '') + (what ? '-' + what.replace(/[^0-9A-Za-z]/g, '') : '');
    const output = stem + '.png';
    const result = await run('plotshot', [...options, '--', name, output], {[name]: {bytes}});
    if (!result || result.code !== 0) return null;
    const FS = result.module.FS;
    const numbered = new RegExp('^' + stem.replace(/[^0-9A-Za-z]/g, '\\$&') + '-[0-9]+\\.png$');
    const written = FS.readdir(work).filter(n => n === output || numbered.test(n)).sort();
    for (const file of written) offerDownload(file, FS.readFile(work + '/' + file), 'image/png');
    status('plotshot offered ' + written.join(', ') + ' as ' + (written.length > 1 ? 'downloads.' : 'a download.'));
    return written.length ? FS.readFile(work + '/' + written[0]) : null;
  }

  function guarded(action) {
    return async (...args) => {
      try {
        await action(...args);
      } catch (error) {
        status(String(error && error.message || error));
      }
    };
  }

  function wire() {
    $('open-scenario').onclick = guarded(async () => {
      const picked = await pickFile();
      if (picked) await run('fieldplan', [picked.name], {[picked.name]: {...picked, output: true}});
    });
    $('sample-scenario').onclick = guarded(async () => {
      factoryOf('fieldplan').catch(() => {});  // loads while the sample comes
      await run('fieldplan', ['scen.dat'], {'scen.dat': {bytes: await fetchSample('scen.dat'), output: true}});
    });
    $('new-scenario').onclick = guarded(async () => {
      await run('fieldplan', ['new.dat'], {'new.dat': {bytes: await fetchSample('new.dat'), output: true}});
    });
    $('open-archive').onclick = guarded(async () => {
      const picked = await pickFile();
      if (picked) await openArchive(picked.name, picked.bytes);
    });
    $('sample-archive').onclick = guarded(async () => {
      factoryOf('tilescope').catch(() => {});
      await openArchive('general.mix', await fetchSample('general.mix'));
    });
    $('open-picture').onclick = guarded(async () => {
      const picked = await pickFile();
      if (picked) await picture(picked.name, picked.bytes, pictureOptions());
    });
    $('sample-picture').onclick = guarded(async () => {
      const name = $('picture-kind').value ? 'general.mix' : 'scen.dat';
      await picture(name, await fetchSample(name), pictureOptions());
    });
    // Only the choices of the kind of picture chosen are shown.
    $('picture-kind').onchange = () => {
      for (const label of document.querySelectorAll('.picture-option'))
        label.hidden = label.dataset.kind !== $('picture-kind').value;
    };
    $('picture-kind').onchange();  // a reload may have kept the last choice
    $('show-help').onclick = () => { $('help').hidden = !$('help').hidden; };
    $('help').onclick = () => { $('help').hidden = true; };
    $('screen').oncontextmenu = event => event.preventDefault();

    // Dropping a file on the page opens it (with a handle where the browser
    // gives one, so SAVE can write back).
    document.addEventListener('dragover', event => {
      event.preventDefault();
      if (!running) document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', guarded(async event => {
      event.preventDefault();
      document.body.classList.remove('dropping');
      if (running) return;
      const item = [...event.dataTransfer.items].find(i => i.kind === 'file');
      if (!item) return;
      const handlePromise = item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
      const file = item.getAsFile();
      const bytes = new Uint8Array(await file.arrayBuffer());
      let handle = handlePromise ? await handlePromise.catch(() => null) : null;
      if (handle && handle.kind !== 'file') handle = null;
      await openUserFile(file.name, bytes, handle || undefined);
    }));

    // The editor's title ends in " *" while it holds unsaved edits.
    window.addEventListener('beforeunload', event => {
      if (running && document.title.endsWith(' *')) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
    window.addEventListener('focus', () => { takeOutsideChanges(); });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') takeOutsideChanges();
    });
    if (!canWriteBack) status('This browser cannot write to your files: SAVE offers each file as a download.');
    factoryOf('plotshot').then(() => { $('plotshot-group').hidden = false; }, () => {});
  }

  // A link may name what to open: #fieldplan=sample, #tilescope=sample,
  // with &scale=N for a fixed canvas scale.
  function openFromAddress() {
    const asked = new URLSearchParams(location.hash.slice(1));
    if (asked.get('scale')) api.scale = Number(asked.get('scale')) || 0;
    for (const program of ['fieldplan', 'tilescope']) if (asked.get(program)) factoryOf(program).catch(() => {});
    if (asked.get('fieldplan') === 'sample') $('sample-scenario').click();
    else if (asked.get('tilescope') === 'sample') $('sample-archive').click();
  }

  // For the tests and benchmarks: the same calls the buttons make, and what
  // they left; `scale` fixes the canvas scale (0: the largest that fits).
  const api = {run, openUserFile, openArchive, picture, takeOutsideChanges, downloads, status, scale: 0,
               firstFrameMs: undefined, get running() { return running; }};
  wire();
  openFromAddress();
  return api;
})();
