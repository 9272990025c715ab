// A recording made in the page as a WAV file: one channel of 16-bit samples
// at the rate the browser recorded at (the listener converts any rate).

function writeText(view, offset, text) {
  for (let i = 0; i < text.length; i++) view.setUint8(offset + i, text.charCodeAt(i));
}

// chunks: Float32Arrays of samples from -1 to 1.
export function encodeWav(chunks, sampleRate) {
  const count = chunks.reduce((sum, chunk) => sum + chunk.length, 0);
  const view = new DataView(new ArrayBuffer(44 + 2 * count));
  writeText(view, 0, 'RIFF');
  view.setUint32(4, 36 + 2 * count, true);
  writeText(view, 8, 'WAVE');
  writeText(view, 12, 'fmt ');
  view.setUint32(16, 16, true);          // the format chunk's size
  view.setUint16(20, 1, true);           // integer samples
  view.setUint16(22, 1, true);           // one channel
  view.setUint32(24, sampleRate, true);
  view.setUint32(28, 2 * sampleRate, true);
  view.setUint16(32, 2, true);           // bytes per frame
  view.setUint16(34, 16, true);          // bits per sample
  writeText(view, 36, 'data');
  view.setUint32(40, 2 * count, true);
  let offset = 44;
  for (const chunk of chunks) {
    for (const sample of chunk) {
      const clipped = Math.max(-1, Math.min(1, sample));
      view.setInt16(offset, Math.round(clipped * 32767), true);
      offset += 2;
    }
  }
  return new Blob([view.buffer], {type: 'audio/wav'});
}
