#pragma once
// The error log of a SAGRES run (cdsXML_Erros): one row per kind of record
// and key, whatever the case of either; the first entry's texts stay.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace vivez {

struct LinhaLogErros {
    int SEQ = 0;
    QString STATUS;    // always "E"
    QString TIPO;      // kind of record in error (60 characters at most)
    QString ID;        // key of the row, may be empty (60 characters at most)
    QString ERRO;      // what is wrong (256 characters at most)
    QString SOLUCAO;   // what to do
    QString CORRIGIR() const { return SOLUCAO.left(250); }   // shown in the grid
};

class LogErrosSagres : public QObject {
    Q_OBJECT
public:
    static constexpr int TamanhoTIPO = 60;
    static constexpr int TamanhoID = 60;
    static constexpr int TamanhoERRO = 256;

    explicit LogErrosSagres(QObject* parent = nullptr) : QObject(parent) {}

    // Adds a row unless one with the same TIPO and ID (case aside) exists.
    // Returns true when the row was added; then HouveErro() is true.
    bool ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID,
                      const QString& Erro, const QString& Solucao);

    const QList<LinhaLogErros>& linhas() const { return m_linhas; }
    int quantidade() const { return m_linhas.size(); }
    bool contem(const QString& TIPO, const QString& ID) const;

    // HouveErro: set by every added row; the run clears it at its start
    // (and files 8 to 10 may clear it again).
    bool HouveErro() const { return m_houveErro; }
    void defineHouveErro(bool v) { m_houveErro = v; }

    // Empties the log at the start of a run (HouveErro cleared too).
    void limpa();

signals:
    void linhaAcrescentada(int indice);   // the work area opens its error pane
    void limpo();

private:
    static QString chave(const QString& tipo, const QString& id);

    QList<LinhaLogErros> m_linhas;
    QHash<QString, int> m_indice;
    bool m_houveErro = false;
};

} // namespace vivez
