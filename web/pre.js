// Runs inside the game's module before main: the persisted folder is filled
// from the browser's storage first, and the page's address may pick a few
// options (never a path or a file: only these, checked).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('persist');
  FS.syncfs(true, function (err) {
    if (err) console.error('dusk-acre: the saved settings could not be read: ' + err);
    removeRunDependency('persist');
  });
});

(function () {
  if (typeof location === 'undefined') return;
  var query = new URLSearchParams(location.search);
  var args = [];
  var scene = query.get('scene');
  if (scene && /^[A-Za-z0-9 _-]{1,40}$/.test(scene)) args.push('--scene', scene);
  var seed = query.get('seed');
  if (seed && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  Module['arguments'] = args;
  // Drawing pixels per CSS pixel, at most: sharper text against more to fill each frame.
  var ratio = Number(query.get('pixelRatio'));
  if (ratio >= 0.5 && ratio <= 3) Module['maxPixelRatio'] = ratio;
})();
