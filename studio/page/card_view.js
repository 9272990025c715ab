// The card: the compiled package written by the compiler into the directory
// the user types, or downloaded as a .zip.
import * as api from './api.js';

export function makeCard(packageId) {
  const state = document.getElementById('write-state');
  document.getElementById('write').addEventListener('click', async () => {
    const directory = document.getElementById('card-dir').value.trim();
    state.textContent = `Writing the package to ${directory}…`;
    state.className = '';
    try {
      const result = await api.write(packageId(), directory);
      state.textContent = result.written
        ? `The package is on ${result.directory}.`
        : `Not written (exit status ${result.status}): ${(result.stderr || result.stdout).trim()}`;
      state.className = result.written ? 'verdict-good' : 'error';
    } catch (error) {
      state.textContent = error.message;
      state.className = 'error';
    }
  });
}

export function showCard(id) {
  document.getElementById('card').hidden = false;
  document.getElementById('download').href = api.zipUrl(id);
  document.getElementById('write-state').textContent = '';
}
