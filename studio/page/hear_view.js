// Hearing: a recording dropped, chosen or made with the microphone goes to
// the listener with the compiled package; the page shows the words heard and
// their meaning beside the sentence the user meant.
import * as api from './api.js';
import {encodeWav} from './wav_encoder.js';

function words(text) {
  return text.trim().toUpperCase().split(/\s+/).filter((word) => word.length > 0).join(' ');
}

function showHeard(result) {
  const meant = words(document.getElementById('meant').value);
  const table = document.getElementById('heard');
  table.hidden = false;
  document.getElementById('heard-meant').textContent = meant || '(no sentence chosen)';
  document.getElementById('heard-words').textContent = result.words || '(nothing)';
  document.getElementById('heard-meaning').textContent = result.meaning;
  document.getElementById('heard-file').textContent =
    `${result.file}, ${result.audio_seconds.toFixed(2)} s, heard in ${result.seconds.toFixed(2)} s`;
  table.classList.toggle('matches', meant !== '' && meant === result.words);
  table.classList.toggle('differs', meant !== '' && meant !== result.words);
}

// packageId() names the package to hear with.
export function makeHearing(packageId) {
  const state = document.getElementById('hear-state');
  const send = async (recording, name) => {
    state.textContent = `Listening to ${name}…`;
    state.className = '';
    document.getElementById('heard').hidden = true;
    try {
      showHeard(await api.hear(packageId(), recording, name));
      state.textContent = `Heard ${name}.`;
    } catch (error) {
      state.textContent = error.message;
      state.className = 'error';
    }
  };
  const zone = document.getElementById('drop-zone');
  zone.addEventListener('dragover', (event) => { event.preventDefault(); zone.classList.add('over'); });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    const file = event.dataTransfer.files[0];
    if (file) send(file, file.name);
  });
  const input = document.getElementById('recording-input');
  input.addEventListener('change', () => {
    const file = input.files[0];
    input.value = '';
    if (file) send(file, file.name);
  });
  makeRecorder((wav) => send(wav, 'microphone.wav'), state);
}

// The record button: the microphone's samples collected by an audio worklet
// while it is on, then encoded as WAV.
function makeRecorder(recorded, state) {
  const button = document.getElementById('record');
  const time = document.getElementById('record-time');
  let recording = null;
  button.addEventListener('click', async () => {
    if (recording) {
      const {context, stream, chunks} = recording;
      recording = null;
      stream.getTracks().forEach((track) => track.stop());
      await context.close();
      button.textContent = 'Record';
      button.classList.remove('recording');
      recorded(encodeWav(chunks, context.sampleRate));
      return;
    }
    try {
      const stream = await navigator.mediaDevices.getUserMedia({audio: true});
      const context = new AudioContext();
      await context.audioWorklet.addModule('recorder_worklet.js');
      const node = new AudioWorkletNode(context, 'recorder');
      const chunks = [];
      let frames = 0;
      node.port.onmessage = (event) => {
        chunks.push(event.data);
        frames += event.data.length;
        time.textContent = `${(frames / context.sampleRate).toFixed(1)} s`;
      };
      context.createMediaStreamSource(stream).connect(node);
      recording = {context, stream, chunks};
      button.textContent = 'Stop';
      button.classList.add('recording');
    } catch (error) {
      state.textContent = `The microphone cannot be used: ${error.message}`;
      state.className = 'error';
    }
  });
}
